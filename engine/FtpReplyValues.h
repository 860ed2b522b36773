// Values read out of FTP control replies, by the download connection and the FTP browser's session alike:
// the data address of a 227, the size that a 150 (or 125) announces, the size of a 213, and the code that
// stands for a whole reply. Platform-free plain functions; any thread.
#pragma once

#include "classlib/Types.h"

class CFtpReply;

// The code of a reply: the code of its first line that has one, -1 when no line has a code.
int GetFtpReplyCode(const CFtpReply& reply);

// A 227 reply: the last run of digits and commas that holds exactly six numbers of 0..255
// ("227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)."). address receives h1..h4 in order, port
// p1 * 256 + p2. FALSE when no such run is found.
BOOL ParseFtpPassiveReply(const char* text, BYTE address[4], WORD* port);

// The size that a transfer reply announces in the form "(N bytes" (any case of "bytes", blanks allowed
// between the number and the word); the last such group of the text counts. FALSE when there is none or
// the number does not fit 64 bits.
BOOL ParseFtpTransferSize(const char* text, ULONGLONG* size);

// The size of a "213 N" reply to SIZE: the decimal number after the code (blanks skipped), which must end
// the line. FALSE otherwise.
BOOL ParseFtpSizeReply(const char* text, ULONGLONG* size);
