#pragma once

#include <QString>

// User names and passwords in addresses ("https://alice:s3cret@mirror.example/") are kept
// out of the session log and everything made from it: a release server given with them on
// the command line would otherwise be written into the log, and from there into the support
// file. Pure.
namespace UrlCredentials {

// text with the user part ("user:password@", "user@") of every address in it removed:
// "GET https://alice:s3cret@host/x" becomes "GET https://host/x". An address is found by its
// "://"; its authority runs to the first '/', '?', '#', white space, quote or angle bracket,
// and within it the user part to the last '@'. Everything else is kept as it is.
QString removedFrom(const QString& text);

} // namespace UrlCredentials
