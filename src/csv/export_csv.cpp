// songbin-csv export.
#include "csv/export_csv.h"

#include <filesystem>
#include <stdexcept>

#include "csv/file_image.h"
#include "csv/headless_machine.h"
#include "csv/text_convert.h"
#include "datafile/data_file.h"
#include "platform/error.h"

namespace songbin::csv {

// Writes the records of a data file as CSV text. ExportCsv holds the data file and passes its
// bytes to ExportText, which walks the records by number and sends each field through
// AppendCsvField. The whole text is built before the output is opened, so a file that cannot be
// read leaves an earlier export as it was.
void AppendCsvField(std::string& csv, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    csv += text;
    return;
  }
  csv += '"';
  for (char ch : text) {
    if (ch == '"') csv += '"';
    csv += ch;
  }
  csv += '"';
}

// Records are read as the program reads them: counted by the file's length, a short last record
// filled with zero bytes (which are not written out), removed records passed over.
std::string ExportText(const std::string& dataPath, const std::string& dataBytes) {
  HeadlessMachine machine(dataPath, dataBytes);
  DataFileGuard guard;
  OpenDataFile();
  const std::int16_t count = CountRecords();
  if (count > RecordCapacity)
    throw std::runtime_error(dataPath + ": File too large (more than 32000 records)");
  std::string csv = "Record";
  for (const std::string& name : FieldNames) csv += "," + name;
  csv += '\n';
  // A rough guess at 120 bytes a row; it only spares reallocations, and longer rows still fit.
  csv.reserve(static_cast<std::size_t>(count) * 120);
  for (std::int32_t n = 1; n <= count; ++n) {
    ReadRecord(n);
    // The number is not reused for the next record, so the Record column has gaps: 1, 3 when
    // record 2 is empty.
    if (IsEmptyRecord()) continue;
    // Asked right after ReadRecord, as it tells of that latest read, and then applied to all the
    // record's fields.
    const bool readShort = AtEndOfData();
    csv += std::to_string(n);
    for (int field = 0; field < kFieldCount; ++field) {
      csv += ',';
      AppendCsvField(csv, FieldToUtf8(RecordBuffer.FieldText(field), readShort));
    }
    csv += '\n';
  }
  return csv;
}

int ExportCsv(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  try {
    HeldFile held(options.dataPath, HeldFile::Purpose::kReading);
    const FileImage& data = held.Image();
    // A missing file is an error here, not an export with only a header.
    if (!data.existed) throw SystemError(codes::kFileNotFound, "opening " + options.dataPath);
    const std::string csv = ExportText(options.dataPath, data.bytes);
    if (options.outPath.empty()) {
      out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
      // Flushed before the check, so that a failure held back by buffering still counts.
      out.flush();
      if (!out) throw std::runtime_error("writing standard output failed");
    } else {
      std::error_code ec;
      // The error code overload does not throw when the output file does not exist yet; the answer
      // is then false and the export goes on.
      if (std::filesystem::equivalent(options.outPath, options.dataPath, ec))
        throw std::runtime_error(options.outPath + " is the data file itself: nothing written");
      HeldFile(options.outPath, HeldFile::Purpose::kReplacing, options.waitSeconds).Replace(csv);
    }
    return 0;
  } catch (const SystemError& failure) {
    err << "songbin-csv: " << failure.where() << ": " << ErrorMessage(failure.code()) << '\n';
  } catch (const std::exception& failure) {
    err << "songbin-csv: " << failure.what() << '\n';
  }
  return 1;
}

}  // namespace songbin::csv
