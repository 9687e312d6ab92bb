// The definition file as the reader and the editor see it: a bounded regular file,
// decoded to Windows-1252 whatever encoding an editor saved it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What reading the definition file gave.
enum class TDefinitionRead { Ok, Missing, Failed };

// Largest definition file read, in bytes (16 MiB: thousands of sections, far above any
// real file, and small enough that reading it stays quick).
inline constexpr std::uint64_t MaxDefinitionFileBytes = 16 * 1024 * 1024;

// What decoding found out about a text, for the definition check.
struct TTextEncoding {
    enum class TForm { Cp1252, Utf8, Utf16Le } form = TForm::Cp1252;
    // UTF-8 or UTF-16: characters that Windows-1252 cannot hold, and byte sequences that
    // are no character, each read as "?".
    std::size_t lostCharacters = 0;
    // Read as Windows-1252 although it holds UTF-8 sequences: the first line (from 1, CR
    // LF counting once) with a byte that breaks UTF-8. 0 for any other text.
    std::size_t firstNonUtf8Line = 0;
};

// Reads the definition file at `nativePath` as the reader and the editor see it:
// a regular file of at most MaxDefinitionFileBytes, decoded to Windows-1252 by
// DecodeDefinitionText. Ok: `cp1252Text` holds the text. Missing: nothing at the path
// (or a path through a file); `reason` holds the system's text. Failed: `reason` holds
// the system's text or the program's own (Windows-1252, no trailing full stop), for a
// folder, a device, a FIFO, a socket, a too-large or an unreadable file. A FIFO or a
// device is never opened for reading, so this never blocks. `cp1252Text` (and
// `encoding`, when given) change only on Ok.
TDefinitionRead ReadDefinitionFile(std::string_view nativePath, std::string& cp1252Text,
                                   std::string& reason, TTextEncoding* encoding = nullptr);
// The same, leaving the bytes as the file holds them (not decoded).
TDefinitionRead ReadDefinitionBytes(std::string_view nativePath, std::string& bytes,
                                    std::string& reason);

// The decoding alone, for text already in memory:
//  - a text starting with the UTF-16 little-endian byte-order mark (FF FE) is UTF-16;
//  - one starting with the UTF-8 mark (EF BB BF) is UTF-8;
//  - one without a mark that is valid UTF-8 and holds at least one multi-byte sequence
//    is UTF-8 as well (Windows-1252 text with letters above 0x7F practically never is);
//  - anything else is Windows-1252 already and stays byte for byte.
// The mark is dropped. A character that Windows-1252 cannot hold, and a byte sequence
// that is no character of the text's encoding, becomes "?". The result is never longer
// than `bytes`.
std::string DecodeDefinitionText(std::string_view bytes);
// The same within `text`, which never grows; says what it found.
TTextEncoding DecodeDefinitionTextInPlace(std::string& text);
