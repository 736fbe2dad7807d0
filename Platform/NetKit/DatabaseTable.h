#pragma once
#include <cstdint>
#include <string>
#include <vector>

class BitStream;

// A table of the lightweight database the master server keeps (one table per game type, one row per host),
// and its wire form, the answer to a query (message 78 after its id):
//   uint16 column count; per column its name (compressed string) and type (byte);
//   uint32 row count; per row its uint32 identifier and, per column, a presence bit and the value:
//   numeric 64-bit double, text a compressed string, binary a uint32 length and the bytes.
enum class DatabaseCellType : uint8_t
{
    Numeric = 0,
    Text = 1,
    Binary = 2,
};

struct DatabaseCell
{
    bool isPresent = false;
    DatabaseCellType type = DatabaseCellType::Numeric;
    double number = 0.0;
    std::string text;
    std::vector<uint8_t> binary;

    static DatabaseCell Numeric(double value);
    static DatabaseCell Text(const std::string& value);
    static DatabaseCell Binary(const std::vector<uint8_t>& value);
    bool operator==(const DatabaseCell& other) const = default;

    void Write(BitStream& stream) const;
    // The value of a cell of the given type; false when the stream runs short or a length is beyond it.
    bool Read(BitStream& stream, DatabaseCellType cellType);
};

struct DatabaseColumn
{
    std::string name;
    DatabaseCellType type = DatabaseCellType::Numeric;
};

struct DatabaseRow
{
    uint32_t rowID = 0;
    std::vector<DatabaseCell> cells; // one per column
};

struct DatabaseTable
{
    static constexpr size_t kMaxColumns = 64;
    static constexpr size_t kMaxNameLength = 256;

    std::vector<DatabaseColumn> columns;
    std::vector<DatabaseRow> rows;

    void Write(BitStream& stream) const;
    // False (the table left empty) for anything that does not decode.
    bool Read(BitStream& stream);

private:
    bool ReadColumns(BitStream& stream);
    bool ReadRows(BitStream& stream);
};
