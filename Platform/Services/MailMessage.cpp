// Builds the text of a MIME mail and saves it as a new numbered .eml file. ToText writes the
// headers and then one of two bodies. Without attachments it writes a single Base64 body part;
// with them, a multipart/mixed message whose parts are split by a fixed boundary. Helpers keep
// header values on one line, strip quotes from file names and fall back to a generic type for
// malformed MIME types. WriteMailFile creates the folder, renders the text once and claims the
// first free file number.
#define OXBEL_LOG_FILE "Platform/Services/MailMessage"
#include "Platform/Services/MailMessage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Platform/AppKit/AppPaths.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kBoundary[] = "----=_OxbelMailPart";

// A header value on one line.
std::string HeaderValue(const std::string& text)
{
    std::string value = text;
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

bool IsAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string EncodedSubject(const std::string& subject)
{
    std::string value = HeaderValue(subject);
    // The ASCII check runs after line breaks are replaced, so a non-ASCII subject is
    // Base64-encoded whole as an encoded word that holds no CR or LF.
    return IsAscii(value) ? value : "=?UTF-8?B?" + EncodeBase64(value) + "?=";
}

// A quoted parameter value: quotation marks and backslashes cannot end it early.
std::string QuotedParameter(const std::string& text)
{
    std::string value;
    // Quotes and backslashes are dropped rather than escaped, so a name such as a"b.txt becomes
    // "ab.txt".
    for (char c : HeaderValue(text))
        if (c != '"' && c != '\\')
            value += c;
    return "\"" + value + "\"";
}

// "type/subtype" of token characters, else the generic binary type.
std::string CleanMimeType(const std::string& type)
{
    size_t slash = type.find('/');
    // Exactly one slash with text on both sides: "text/plain" passes, while "text", "/plain",
    // "text/" and "a/b/c" fall back.
    bool isValid = slash != std::string::npos && slash > 0 && slash + 1 < type.size() &&
                   type.find('/', slash + 1) == std::string::npos;
    // Every character must also be printable ASCII outside the listed separators, so a space or an
    // added ";charset=utf-8" also makes the type generic.
    for (char c : type)
        isValid = isValid && c > 32 && c < 127 && !strchr("()<>@,;:\\\"[]?=", c);
    return isValid ? type : "application/octet-stream";
}

std::string WrapLines(const std::string& text, size_t width)
{
    std::string wrapped;
    // Cuts the text into pieces of width characters, each ending in CRLF, with the last one
    // possibly shorter. Empty text gives an empty string, so an empty body part ends right after
    // its blank line.
    for (size_t i = 0; i < text.size(); i += width)
        wrapped += text.substr(i, width) + "\r\n";
    return wrapped;
}
} // namespace

std::string EncodeBase64(const std::string& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes yields four digits, so 4 bytes reserve (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        // A short final group pads with '='. One leftover byte gives two digits and "==", two
        // leftover bytes give three digits and "=".
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

std::string MailMessage::ToText() const
{
    std::string text;
    if (!to.empty())
        text += "To: " + HeaderValue(to) + "\r\n";
    text += "Subject: " + EncodedSubject(subject) + "\r\nMIME-Version: 1.0\r\n";
    std::string bodyPart = std::string("Content-Type: text/") + (isHTML ? "html" : "plain") +
                           "; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                           WrapLines(EncodeBase64(body), 76);
    // Without attachments the body part's headers follow the top headers directly, making the mail
    // single-part.
    if (attachments.empty())
        return text + bodyPart;
    text += std::string("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"\r\n\r\n";
    text += std::string("--") + kBoundary + "\r\n" + bodyPart;
    for (const Attachment& attachment : attachments)
    {
        text += std::string("--") + kBoundary + "\r\n";
        text += "Content-Type: " + CleanMimeType(attachment.mimeType) +
                "; name=" + QuotedParameter(attachment.fileName) + "\r\n";
        text += "Content-Disposition: attachment; filename=" + QuotedParameter(attachment.fileName) + "\r\n";
        text += "Content-Transfer-Encoding: base64\r\n\r\n" + WrapLines(EncodeBase64(attachment.bytes), 76);
    }
    // The closing delimiter is the boundary with two dashes after it, ending the multipart body.
    return text + "--" + kBoundary + "--\r\n";
}

bool WriteMailFile(const MailMessage& message, const std::string& folder, std::string& path)
{
    RETURN_IF(!AppPaths::CreateFolders(folder), false, "The mail cannot be sent: the folder %s cannot be created",
              folder.c_str());
    std::string text = message.ToText();
    // O_EXCL makes creation fail when the name is taken, so an existing Mail-1.eml is never
    // overwritten and numbers 1 to 99999 are tried in turn. The new file is readable by its owner
    // only.
    for (int number = 1; number < 100000; ++number)
    {
        path = folder + "/Mail-" + std::to_string(number) + ".eml";
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0 && errno == EEXIST)
            continue;
        bool isWritten = file >= 0 && write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // errno is saved before close, so the report shows the failure of open or write rather
        // than that of close.
        int error = errno;
        if (file >= 0 && close(file) != 0)
            isWritten = false;
        // A file that was created but not fully written is removed, leaving no partial mail
        // behind.
        if (!isWritten && file >= 0)
            unlink(path.c_str());
        RETURN_IF(!isWritten, false, "The mail cannot be sent: %s cannot be written (%s)", path.c_str(),
                  strerror(error));
        return true;
    }
    ErrorString(Format("The mail cannot be sent: %s holds too many mails", folder.c_str()));
    return false;
}
