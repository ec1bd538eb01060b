// The kinds of file people keep, as their tools write them, each imported without --columns into
// the records a user expects: a catalogue service's collection export, a music library manager's
// album list, a tag database's release list, an office suite's ";" file in Windows-1252, a
// spreadsheet with a byte-order mark and CRLF, a media player's UTF-16 tab-separated library, a
// rating site's export, a cataloguing app's with prices and values, a spreadsheet's with a sep=
// line, and an export with a title line above its header.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "companion/import_csv.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace songbin::companion {
namespace {

namespace fs = std::filesystem;
using testing::RecordBytes;

struct Fields {
  std::string title, artist, year, style, format, value;
};

struct Fixture {
  std::string file;
  bool skipExisting;
  int skip;  // --skip
  std::vector<Fields> records;
  std::vector<std::string> told;  // parts of the report
};

std::string RecordsOf(const std::vector<Fields>& records) {
  std::string bytes;
  for (const Fields& f : records)
    bytes += RecordBytes(f.title, f.artist, f.year, f.style, f.format, f.value);
  return bytes;
}

TEST(FixtureImport, EachKindOfExportImportsIntoTheRecordsAUserExpects) {
  const Fixture fixtures[] = {
      {"catalogue_collection.csv",
       false,
       0,
       {{"The Dark Side Of The Moon", "Pink Floyd", "1973", "", "LP, Album, Gat", ""},
        {"Nevermind", "Nirvana", "1991", "", "CD, Album", ""},
        {"Homogenic", "Bj\x94rk", "1997", "", "LP, Album", ""},
        {"Ag\x91tis Byrjun", "Sigur R\xA2s", "1999", "", "CD", ""},
        {"Thousand Knives", "ban ben long yi", "1978", "", "LP", ""},
        {"Greatest Hits, Vol. 2", "Various", "", "", "Cassette", ""}},
       {"columns ignored: Catalog#, Label, Rating, release_id, CollectionFolder, Date Added, "
        "Collection Media Condition, Collection Sleeve Condition, Collection Notes",
        ":4: Artist: \"Nirvana (2)\" became \"Nirvana\"",
        "6 rows: Release Year: date reduced to its year (first at line 2: Release Year: "
        "\"1973-03-01\" became \"1973\"",
        ":7: Artist: \"\u5742\u672c\u9f8d\u4e00\" became \"ban ben long yi\"",
        ": 6 rows read, 6 records added"}},
      {"library_albums.csv",
       false,
       0,
       {{"Kind of Blue", "Miles Davis", "1959", "Jazz", "CD", ""},
        {"Ace of Spades", "Mot\x94rhead", "1980", "Heavy Metal", "Vinyl", ""},
        {"Pulp Fiction: Music From The Motion Picture", "Various Artists", "1994", "Soundtrack",
         "CD", ""},
        {"Lemonade", "Beyonc\x82", "2016", "R&B", "Digital Media", ""}},
       {"columns ignored: label, mb_albumid", ": 4 rows read, 4 records added"}},
      {"tagdb_releases.csv",
       false,
       0,
       {{"Rumours", "Fleetwood Mac", "1977", "", "", ""},
        {"Hunky Dory", "David Bowie", "1971", "", "", ""},
        {"Caf\x82 Tacvba", "Caf\x82 Tacvba", "1992", "", "", ""},
        {"Songs in the Key of Life", "Stevie Wonder", "", "", "", ""}},
       {"2 rows: Release Year: date reduced to its year"}},
      {"office_semicolon_1252.csv",
       false,
       0,
       {{"Vespertine", "Bj\x94rk", "2001", "Electronic", "CD", "12.50"},
        {"Brel; Les Marquises", "Jacques Brel", "1977", "Chanson", "LP", "1299.00"},
        {"\x80"
         "a plane pour moi",
         "Plastic Bertrand", "1977", "Punk", "7\" Single", "4.00"},
        {"Am\x82lie", "Yann Tiersen", "2001", "Soundtrack", "CD", ""}},
       {"office_semicolon_1252.csv: read as Windows-1252",
        "3 rows: Value: money amount made a plain number (first at line 2: Value: "
        "\"12,50 \u20ac\" became \"12.50\""}},
      {"spreadsheet_bom_crlf.csv",
       false,
       0,
       {{"Blue Train", "John Coltrane", "1957", "Hard Bop", "LP", "24.99"},
        {"Astral Weeks", "Van Morrison", "1968", "Folk Rock", "LP", "9.50"},
        {"The K\x94ln Concert", "Keith Jarrett", "1975", "Jazz", "2LP", "1299.00"},
        {"12\" Single Mixes", "New Order", "1983", "Synth-pop", "12\" Single", "5"}},
       {"columns ignored: Notes", ":6: a double quote inside a field that is not quoted",
        ": 4 rows read, 4 records added"}},
      {"mediaplayer_utf16.txt",
       true,
       0,
       {{"Kind of Blue", "Miles Davis", "1959", "Jazz", "MPEG audio file", ""},
        {"Homogenic", "Bj\x94rk", "1997", "Electronic", "AAC audio file", ""},
        {"Takk...", "Sigur R\xA2s", "2005", "Post-rock", "AAC audio file", ""}},
       {"columns ignored: Date Added, Comments",
        "mediaplayer_utf16.txt: 4 track rows made 3 albums",
        ": 4 rows read, 3 records added, 0 slots reused, 0 fields cut, 0 characters "
        "transliterated, 0 rows skipped\n"}},
      // A player's track list: one record an album, its artist the album artist some tracks
      // name, the one its tracks share, or Various Artists; the year and style the most common;
      // the formats each named.
      {"player_tracks.csv",
       false,
       0,
       {{"Kind of Blue", "Miles Davis", "1959", "Jazz", "MPEG audio file", ""},
        {"OK Computer", "Radiohead", "1997", "Alternative",
         "AAC audio file + Apple Lossless audio file", ""},
        {"Pulp Fiction (Music from the Motion Picture)", "Various Artists", "1994", "Soundtrack",
         "AAC audio file", ""},
        {"Homogenic", "Bj\x94rk", "1997", "Electronic", "AAC audio file", ""}},
       {"player_tracks.csv: 16 track rows made 4 albums",
        "player_tracks.csv: 1 track row names no album and makes none",
        ": 17 rows read, 4 records added"}},
      // A rating site's export: the artist in two columns, and every script in Latin letters
      // (two Cyrillic albums of the same artist are two items).
      {"rating_site_export.csv",
       true,
       0,
       {{"Kind of Blue", "Miles Davis", "1959", "", "Vinyl", ""},
        {"OK Computer", "Radiohead", "1997", "", "CD", ""},
        {"Homogenic", "Bj\x94rk", "1997", "", "CD", ""},
        {"Gruppa krovi", "Kino", "1988", "", "Vinyl", ""},
        {"Zvezda po imeni Solntse", "Kino", "1989", "", "Vinyl", ""},
        {"Zormpas", "Mikis Theodorakis", "1964", "", "Vinyl", ""}},
       {"columns ignored: RYM Album, First Name localized, Last Name localized, Rating, Ownership, "
        "Purchase Date, Review",
        "gives a Value: Value is blank in every record",
        "(first at line 5: Title: \"\u0413\u0440\u0443\u043f\u043f\u0430\" became \"Gruppa\", "
        "\"\u043a\u0440\u043e\u0432\u0438\" became \"krovi\"",
        ": 6 rows read, 6 records added"}},
      // A cataloguing app's: the value before the price paid, the album's year before the
      // edition's, a blank album artist taking the artist, values in three currencies.
      {"cataloguing_app_values.csv",
       false,
       0,
       {{"Kind of Blue", "Miles Davis", "1959", "Modal", "Vinyl", "35.00"},
        {"Abbey Road", "The Beatles", "1969", "Rock", "CD", ""},
        {"Blue", "Joni Mitchell", "1971", "Folk", "Vinyl", "45.00"},
        {"Tago Mago", "Can", "1971", "Krautrock", "CD", "14.99"},
        {"Pulp Fiction", "Various Artists", "1994", "Soundtrack", "CD", "8.00"}},
       {"columns ignored: Release Date, Purchase Price, Barcode", ":3: Value: \"n/a\" became blank",
        "songbin-csv: Values are in $, A$ and \u20ac: the total mixes currencies\n"}},
      // A spreadsheet's "CSV UTF-8" in German: a sep= line, blanks after the separators,
      // thousands written with a dot, rows of separators at the end.
      {"spreadsheet_sep_line.csv",
       false,
       0,
       {{"Kind of Blue", "Miles Davis", "1959", "Jazz", "LP", "2500"},
        {"Abbey Road", "The Beatles", "1969", "Rock", "LP", "1234"},
        {"Blue Train", "John Coltrane", "1957", "Hard Bop", "LP", "12.50"},
        {"Rumours", "Fleetwood Mac", "1977", "Rock", "CD", ""}},
       {"(first at line 3: Value: \"\u20ac 2.500\" became \"2500\"",
        ":6: Value: \"-\" became blank", ": 4 rows read, 4 records added"}},
      // A title line above the header, and dates as collectors write them.
      {"titled_export.csv",
       false,
       1,
       {{"Abbey Road", "The Beatles", "1969", "", "LP", ""},
        {"Let It Bleed", "The Rolling Stones", "1969", "", "LP", ""},
        {"Music from Big Pink", "The Band", "1968", "", "LP", ""},
        {"Harvest", "Neil Young", "1972", "", "LP", ""},
        {"The Basement Tapes", "Bob Dylan & The Band", "1960s", "", "LP", ""},
        {"Anthology 3", "The Beatles", "'69", "", "CD", ""},
        {"Road Trips", "Grateful Dead", "2001-2003", "", "CD", ""}},
       {":3: Release Year: \"09/1969\" became \"1969\"",
        "3 rows: Release Year: uncertain date given as its year (first at line 4",
        "3 rows: Release Year: not one year, kept as written (first at line 7: Release Year: "
        "\"1960s\" kept as written"}},
  };
  for (const Fixture& fixture : fixtures) {
    testing::TempDir temp("songbin-fixture");
    ImportOptions options;
    options.csvPath = (fs::path(SONGBIN_FIXTURES) / "csv" / fixture.file).string();
    options.dataPath = temp.Path("MUSIC1.DAT");
    options.skipExisting = fixture.skipExisting;
    options.skipRows = fixture.skip;
    std::ostringstream err;
    ASSERT_EQ(ImportCsv(options, err), 0) << fixture.file << "\n" << err.str();
    EXPECT_EQ(temp.Read("MUSIC1.DAT"), RecordsOf(fixture.records)) << fixture.file;
    for (const std::string& told : fixture.told)
      EXPECT_NE(err.str().find(told), std::string::npos)
          << fixture.file << " does not tell: " << told << "\n"
          << err.str();
  }
}

}  // namespace
}  // namespace songbin::companion
