#pragma once
// A data file's records read once for a look at the whole collection: the export in its three
// forms, the web page and the statistics. Nothing here writes the data file.
#include <string>

#include "datafile/collection.h"

namespace songbin::companion {

// The records of a data file held in `dataBytes`, read as the program reads them: counted by the
// file's length, a short last record filled with zero bytes (not shown), removed records left out.
// A file of more than 32000 records is refused.
Catalogue ReadCatalogue(const std::string& dataPath, const std::string& dataBytes);
// The data file at `dataPath`, read under the store lock; a missing file is refused.
Catalogue LoadCatalogue(const std::string& dataPath);

}  // namespace songbin::companion
