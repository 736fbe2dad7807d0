#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class ShaderErrors;

// The value of one scanner token: a number, a small integer (comparison, blend factor, channel ...) or a text
// (identifier, string, bracketed name) that lives as long as the scanner.
struct ShaderTokenValue
{
    float number;
    int integer;
    const std::string* text;
};

// Splits one shader text into tokens for the parser, in eight vocabularies switched by keywords ("ZTest" reads
// comparison words next, "SetTexture" the texture-stage words ...); skips comments, counts lines and runs the
// "#LINE", "#warning" and "#error" directives. One scanner per parse; main thread only. Running out of memory
// reports a parse error and ends the token stream; it never ends the process.
class ShaderScanner
{
public:
    explicit ShaderScanner(ShaderErrors& errors);
    ~ShaderScanner();
    ShaderScanner(const ShaderScanner&) = delete;
    ShaderScanner& operator=(const ShaderScanner&) = delete;

    // Scans a private copy of the text. False when the copy could not be made (reported as a parse error).
    bool Start(const char* text, size_t length);
    // The next token kind (the parser's token numbers, or a character for single-character tokens); 0 at the end.
    int Next(ShaderTokenValue& value);
    int GetLine() const { return m_Line; }
    // True after the scanner ran out of memory: the parse must fail even when the tokens so far were complete.
    bool HasFailed() const { return m_HasFailed; }
    // Adds "Parse error: <message>" as an error at the current line.
    void ReportParseError(const std::string& message);

    // What the scanner rules (ShaderLexer.l) use.
    const std::string* KeepText(const char* text, size_t length);
    // Held at the largest int after a "#LINE" near it.
    void NextLine() { m_Line += m_Line < INT_MAX ? 1 : 0; }
    void BeginLineDirective();
    void AddLineDirectiveDigits(const char* digits, size_t count);
    void EndLineDirective();
    void BeginMessageDirective(bool isWarning) { m_DirectiveIsWarning = isWarning; }
    void AddDirectiveMessage(const char* text, size_t length);
    void ReportDirectiveNotTerminated();
    // Marks the stream ended after a scanner error; every later Next gives 0.
    int EndStream();
    int& CommentDepth() { return m_CommentDepth; }
    // The generated scanner's allocations (ShaderLexer.l). Track replaces the block at address `previous` (0 for
    // a new block); false when the block could not be recorded.
    bool TrackLexerBlock(void* block, uintptr_t previous);
    void ForgetLexerBlock(void* block);

private:
    ShaderErrors& m_Errors;
    void* m_Lexer = nullptr; // the generated scanner's state
    std::deque<std::string> m_Texts;
    std::vector<void*> m_LexerBlocks;
    int m_Line = 1;
    int m_CommentDepth = 0;
    bool m_DirectiveIsWarning = false;
    long long m_DirectiveLine = 0;
    int m_DirectiveDigits = 0;
    bool m_HasEnded = false;
    bool m_HasFailed = false;
};

// The grammar's name of a token kind ("SHADER", "NUMBER", "'{'" ...), for tools and tests.
const char* ShaderTokenName(int kind);

// Test hook: the scanner's next `count` allocations succeed and the ones after fail; -1 stops failing.
void ShaderScannerFailAllocationsAfter(int count);
