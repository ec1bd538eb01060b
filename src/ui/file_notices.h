#pragma once
// What the screen shows of the data file layer's waits and warnings (storage/storage.h): a wait
// for a lock another program holds shows "Waiting for NAME: another program is using it" on the
// bottom row once it has lasted a moment, and goes on for as long as the other program holds the
// lock, until the user gives it up with Esc; a warning about a data file (a file system without
// locks, or one that cannot tell files apart) is shown once a run for each file.
#include <string>

#include "platform/colours.h"
#include "storage/storage.h"

namespace songbin {

// How long a wait lasts before it is shown.
inline constexpr std::int64_t kWaitShownAfterMs = 500;

// The text a warning about the data file shown as `name` gives.
std::string FileWarningText(const std::string& name, FileWarning warning);

// Installs the waits and warnings on the installed machine's storage, and forgets which files
// were warned about.
void InstallFileNotices();

// A name cut to `width` characters, its end kept ("...SIC1.DAT").
std::string Fitted(const std::string& name, std::size_t width);

// A message in `colours` of up to three lines, `text` wrapped at blanks to the dialog's width
// (from line 2 on), with OK.
void WrappedMessage(const std::string& text, const Attribute& colours);

}  // namespace songbin
