#pragma once
namespace songbin {
// Asks which field to search and for a search text, then scans the data file from record 1 and
// shows every match in the record browser, where it can be passed, removed, edited or left.
void SearchDatabase();
}  // namespace songbin
