// The record layout: six 60-byte blank-padded fields, 360 bytes, no separators.
#include <gtest/gtest.h>

#include "datafile/data_file.h"
#include "support/record_bytes.h"

namespace songbin {
namespace {

using testing::FieldBytes;

TEST(ItemRecord, FieldsStandBackToBackAtMultiplesOf60) {
  ItemRecord record;
  const char* texts[] = {"Kind of Blue", "Miles Davis", "1959", "Jazz", "LP", "25.00"};
  for (int f = 0; f < kFieldCount; ++f) record.SetField(f, texts[f]);
  const std::string bytes(record.bytes.begin(), record.bytes.end());
  ASSERT_EQ(bytes.size(), 360u);
  for (int f = 0; f < kFieldCount; ++f) {
    EXPECT_EQ(bytes.substr(f * 60, 60), FieldBytes(texts[f])) << "field " << f;
    EXPECT_EQ(record.FieldText(f), FieldBytes(texts[f]));
    EXPECT_EQ(record.FieldTrimmed(f), texts[f]);
  }
}

TEST(ItemRecord, StoringCutsAt60PadsWithBlanksAndKeepsBytesAsTheyAre) {
  ItemRecord record;
  record.SetField(kArtist, std::string(70, 'x'));
  EXPECT_EQ(record.FieldText(kArtist), std::string(60, 'x'));
  // Code page 437 bytes, a NUL and leading blanks are stored untouched.
  const std::string odd = std::string("  \x81\xE1\xFE") + '\0' + "z";
  record.SetField(kStyle, odd);
  EXPECT_EQ(record.FieldText(kStyle), FieldBytes(odd));
  EXPECT_EQ(record.FieldTrimmed(kStyle), odd);
  // Storing a shorter text over a longer one leaves no trace of it.
  record.SetField(kArtist, "ab");
  EXPECT_EQ(record.FieldText(kArtist), FieldBytes("ab"));
  record.Clear();
  EXPECT_EQ(std::string(record.bytes.begin(), record.bytes.end()), std::string(360, ' '));
}

}  // namespace
}  // namespace songbin
