/*
 * Builds database cells and converts a DatabaseTable to and from its BitStream wire form. Write
 * emits the column list, then each row with a presence bit per column, each bit followed by the
 * cell's value when set. Read first decodes the columns, whose types then decide how ReadRows
 * decodes every present cell. Counts and lengths are checked against the unread bits before
 * anything is sized from them. A failed Read leaves both vectors empty, with the stream's read
 * offset wherever decoding stopped.
 */
#include "Platform/NetKit/DatabaseTable.h"

#include <cstring>

#include "Platform/NetKit/BitStream.h"

DatabaseCell DatabaseCell::Numeric(double value)
{
    DatabaseCell cell;
    cell.isPresent = true;
    cell.type = DatabaseCellType::Numeric;
    cell.number = value;
    return cell;
}

DatabaseCell DatabaseCell::Text(const std::string& value)
{
    DatabaseCell cell;
    cell.isPresent = true;
    cell.type = DatabaseCellType::Text;
    cell.text = value;
    return cell;
}

DatabaseCell DatabaseCell::Binary(const std::vector<uint8_t>& value)
{
    DatabaseCell cell;
    cell.isPresent = true;
    cell.type = DatabaseCellType::Binary;
    cell.binary = value;
    return cell;
}

void DatabaseCell::Write(BitStream& stream) const
{
    switch (type)
    {
    case DatabaseCellType::Numeric:
    {
        uint64_t bits;
        // The double goes out as its 64-bit pattern, big-endian.
        memcpy(&bits, &number, sizeof(bits));
        stream.Write(bits);
        break;
    }
    case DatabaseCellType::Text:
        stream.WriteCompressedString(text);
        break;
    case DatabaseCellType::Binary:
        stream.Write(static_cast<uint32_t>(binary.size()));
        stream.WriteBytes(binary.data(), binary.size());
        break;
    }
}

bool DatabaseCell::Read(BitStream& stream, DatabaseCellType cellType)
{
    type = cellType;
    // Type and presence are set before decoding, so a cell whose read fails is still marked
    // present.
    isPresent = true;
    switch (cellType)
    {
    case DatabaseCellType::Numeric:
    {
        uint64_t bits = 0;
        if (!stream.Read(bits))
            return false;
        memcpy(&number, &bits, sizeof(number));
        return true;
    }
    case DatabaseCellType::Text:
        return stream.ReadCompressedString(text);
    case DatabaseCellType::Binary:
    {
        uint32_t length = 0;
        // The length is compared with the whole bytes left before resizing, so a huge claimed
        // length fails without allocating: 1000 bytes claimed with 40 unread fails here.
        if (!stream.Read(length) || length > stream.GetNumberOfUnreadBits() / 8)
            return false;
        binary.resize(length);
        return stream.ReadBytes(binary.data(), length);
    }
    }
    // Reached only for a type value outside the enum.
    return false;
}

void DatabaseTable::Write(BitStream& stream) const
{
    stream.Write(static_cast<uint16_t>(columns.size()));
    for (const DatabaseColumn& column : columns)
    {
        stream.WriteCompressedString(column.name);
        stream.Write(static_cast<uint8_t>(column.type));
    }
    stream.Write(static_cast<uint32_t>(rows.size()));
    for (const DatabaseRow& row : rows)
    {
        stream.Write(row.rowID);
        for (size_t i = 0; i < columns.size(); ++i)
        {
            // A cell counts as present only when it exists, is present and has its column's type;
            // any other cell is written as an absent bit, and Read gives a default cell in its
            // place.
            bool present = i < row.cells.size() && row.cells[i].isPresent && row.cells[i].type == columns[i].type;
            stream.Write(present);
            if (present)
                row.cells[i].Write(stream);
        }
    }
}

bool DatabaseTable::ReadColumns(BitStream& stream)
{
    uint16_t columnCount = 0;
    // More than kMaxColumns columns are refused before anything is resized.
    if (!stream.Read(columnCount) || columnCount > kMaxColumns)
        return false;
    columns.resize(columnCount);
    for (DatabaseColumn& column : columns)
    {
        uint8_t type = 0;
        // A type byte above Binary (2) is refused, so every column type is one that
        // DatabaseCell::Read handles.
        if (!stream.ReadCompressedString(column.name, kMaxNameLength) || !stream.Read(type) ||
            type > static_cast<uint8_t>(DatabaseCellType::Binary))
            return false;
        column.type = static_cast<DatabaseCellType>(type);
    }
    return true;
}

bool DatabaseTable::ReadRows(BitStream& stream)
{
    // With 3 columns and 700 unread bits after the count, at most 700 / 35 = 20 rows pass the
    // check below, which runs before rows is resized.
    uint32_t rowCount = 0;
    // Every row takes at least its identifier and a bit per column.
    if (!stream.Read(rowCount) || rowCount > stream.GetNumberOfUnreadBits() / (32 + columns.size()))
        return false;
    rows.resize(rowCount);
    for (DatabaseRow& row : rows)
    {
        if (!stream.Read(row.rowID))
            return false;
        // Cells whose presence bit is 0 stay default, with isPresent false.
        row.cells.resize(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
        {
            bool present = false;
            if (!stream.Read(present) || (present && !row.cells[i].Read(stream, columns[i].type)))
                return false;
        }
    }
    return true;
}

bool DatabaseTable::Read(BitStream& stream)
{
    columns.clear();
    rows.clear();
    // Columns come first because ReadRows needs their count and types; && skips ReadRows when they
    // fail.
    bool ok = ReadColumns(stream) && ReadRows(stream);
    if (!ok)
    {
        columns.clear();
        rows.clear();
    }
    return ok;
}
