#pragma once
#include <string>
#include <vector>

// A mail as the desktop's mail composer stand-in sends it: written as an RFC 5322 (.eml) file.
struct MailMessage
{
    struct Attachment
    {
        std::string fileName;
        std::string mimeType;
        std::string bytes;
    };

    std::string to; // empty: no recipient
    std::string subject;
    std::string body;
    bool isHTML = false;
    std::vector<Attachment> attachments;

    // The message's text. Header values cannot break out of their header line (line breaks become spaces),
    // a subject outside ASCII is encoded as RFC 2047 asks, and attachments travel in Base64.
    std::string ToText() const;
};

// Writes the message as a new "Mail-<n>.eml" file in the folder (created when missing); false (reported) when it
// cannot be written. path receives the file's path.
bool WriteMailFile(const MailMessage& message, const std::string& folder, std::string& path);

std::string EncodeBase64(const std::string& bytes);
