#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "datafile/data_file.h"

namespace songbin {

// The record last read by the search; removal and edit saving write under it. A search starts
// by showing the number the previous search left here.
extern std::int32_t CurrentRecordNumber;
// The printer device named at the start of each print job.
extern std::string PrinterDevice;

// ---- the search, shared by the scan, the record browser and the edit form ----
// The field searched: 1 Title .. 5 Format, or 0 when the menu chose nothing (nothing matches).
extern std::int16_t SearchCategory;
// The line typed at the prompt, exactly as typed.
extern std::string SearchText;
// The number of records, taken once per search before the scan.
extern std::int16_t ScanRecordCount;
// Whether the record last read is a match.
extern bool MatchFlag;
// The six fields of the record last read, each without its leading blanks (trailing blanks kept):
// what is matched, shown, edited and written back.
extern std::array<std::string, kFieldCount> RecordTexts;
// The record last read, as it was read: a removal or a saved edit writes only while the file
// still holds it.
extern ItemRecord RecordAsRead;
// The running totals of the Value field over the records found: money in ten-thousandths, and
// the same sum in whole numbers, which drives the limit.
extern std::int64_t MoneyTotal;
extern std::int32_t WholeTotal;
// The browser's command being chosen.
extern std::string BrowserKey;
// The edit form: the new text of each field (empty: the old text stays), the text of the last
// field line, and whether Esc ended it.
extern std::array<std::string, kFieldCount> EditedFields;
extern std::string EditLine;
extern std::int16_t EditAborted;

void ResetRecordsState();

}  // namespace songbin
