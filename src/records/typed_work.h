#pragma once
// Work the user typed (a new record in ADD, an edit saved in the browser) is never lost: it is
// stored, or kept on the form for another try, or written beside the data file as a CSV file that
// `songbin-csv import` takes. ADD and the edit form store through here alike.
#include <cstdint>
#include <functional>
#include <string>

#include "datafile/data_file.h"

namespace songbin {

struct TypedWork {
  std::string what;         // "record" or "edit", as the messages name it
  std::int32_t number = 0;  // the record it is for, 0 for a new one
  ItemRecord record;        // as typed, to be stored
};

// The file beside CurrentFile that kept work goes to.
std::string KeptWorkName();

// Stores `work` with `store`, which stores RecordBuffer (set to the work before each try). True
// once `store` has run to its end.
//
// When the user gives up waiting for another program that holds the file, "NAME is held by
// another program / Try again? (Y/n)": Yes tries again; No writes the work beside the data file,
// says where, and returns false. When the store fails, the work is written beside the data file
// and the failure goes on naming that file (SystemError::SetKept), for the operation's recovery or
// the fatal report to give.
bool StoreTypedWork(const TypedWork& work, const std::function<void()>& store);

// Writes the work beside the data file and says where, after a store that could not take it (the
// file full, the record changed by another program). False when no file could take it either.
bool KeepAndTell(const TypedWork& work);

}  // namespace songbin
