// Placeholder until the record file lands.
#include "datafile/data_file.h"
namespace songbin {
ItemRecord RecordBuffer;
std::string CurrentFile = "MUSIC1.DAT";
std::string CurrentFileName = "MUSIC1.DAT";
std::array<std::string, kFieldCount> FieldNames = {"Title", "Artist", "Release Year", "Style", "Format", "Value"};
std::string DatabaseTitle = "Music Collection";
void ResetDataFileState() {}
void CloseDataFile() {}
}  // namespace songbin
