#pragma once
// The record browser: one matching record at a time with its running money total and the four
// commands [N]ext, [R]emove, [E]dit and [Q]uit; the totals and their limit; the end of a search.
#include <cstdint>
#include <string>
#include <string_view>

namespace songbin {

enum class BrowserOutcome { kNext, kRemoved, kRemoveDeclined, kEditSaved, kEditDeclined, kQuit };

// The sum at or above which the whole-number total ends the search.
inline constexpr std::int32_t kTotalLimit = 2'000'000'000;

// Adds the value a Value text reads as to MoneyTotal (in ten-thousandths) and WholeTotal (the
// running sum rounded, a half to the even neighbour). Sums beyond what the totals hold stay at
// the nearest they can hold.
void AddToTotals(std::string_view valueText);
// The money total in the picture "$$############,.##".
std::string MoneyTotalText();

// Shows the record last read (RecordTexts, CurrentRecordNumber) and carries out the command.
BrowserOutcome RecordBrowser();
// True while the whole-number total is below the limit; otherwise says so and ends the search.
bool LimitTest();
// The end-of-search screen; `ranOut`: the scan came to the end of the records. Returns after a
// key press.
void EndOfSearch(bool ranOut);

}  // namespace songbin
