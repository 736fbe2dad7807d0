using System.Security.Cryptography;
using System.Text;

// Digests preference keys, so that saved progress is not stored under readable names.
public class HashUtility
{
    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    public static string Md5Hex(string text)
    {
        byte[] digest;
        using (MD5 md5 = MD5.Create())
            digest = md5.ComputeHash(new UTF8Encoding(false).GetBytes(text));
        StringBuilder hex = new StringBuilder(32);
        foreach (byte b in digest)
            hex.Append(b.ToString("x2"));
        return hex.ToString();
    }
}
