// Column names and the fields they fill.
#include "companion/columns.h"

#include <array>
#include <unordered_map>

namespace songbin::companion {

namespace {

// Names made of words: each name is one word of each slot in turn ("" for none), written lower
// case without blanks, "_" or "-". A phrase's names rank in the order they are made, and phrases
// in the order they stand; the first name made wins where two phrases make one.
struct Phrase {
  // kNoField for names that fill no record field: Record and the track columns.
  int field;
  Part part;
  bool isDate;
  std::vector<std::vector<std::string_view>> slots;
};

// Built once, on first use. The views in it point at string literals, so they stay good for the
// whole run.
const std::vector<Phrase>& Phrases() {
  static const std::vector<Phrase> phrases = {
      {kTitle, Part::kWhole, false, {{"title"}}},
      {kTitle, Part::kAlbum, false, {{"album", "release", "record"}, {"title"}}},
      {kTitle, Part::kAlbum, false, {{"album", "release"}, {"", "name"}}},
      {kTitle, Part::kAlbum, false, {{"albumtitel", "\u00e1lbum"}}},
      {kTitle, Part::kWhole, false, {{"name", "titel", "titre", "t\u00edtulo", "titulo"}}},
      {kArtist, Part::kAlbumArtist, false, {{"album"}, {"artist", "artists"}, {"", "name"}}},
      {kArtist, Part::kWhole, false, {{"artist", "artists", "band"}, {"", "name", "names"}}},
      {kArtist, Part::kWhole, false, {{"k\u00fcnstler", "interpret", "artiste", "artista"}}},
      {kArtist, Part::kFirstName, false, {{"first", "given"}, {"name"}, {"", "localized"}}},
      {kArtist, Part::kFirstName, false, {{"vorname", "pr\u00e9nom", "prenom"}}},
      {kArtist, Part::kLastName, false, {{"last", "family", "sur"}, {"name"}, {"", "localized"}}},
      {kArtist, Part::kLastName, false, {{"nachname", "apellido", "apellidos"}}},
      // The year of first release before that of the edition: a collection's year is the album's.
      {kReleaseYear, Part::kWhole, false, {{"releaseyear"}}},
      {kReleaseYear,
       Part::kWhole,
       true,
       {{"original", "orig", "first"}, {"", "release"}, {"date", "year"}}},
      {kReleaseYear, Part::kWhole, true, {{"original", "first"}, {"released"}}},
      {kReleaseYear, Part::kWhole, true, {{"year"}, {"", "released", "ofrelease"}}},
      {kReleaseYear,
       Part::kWhole,
       true,
       {{"releasedate", "released", "releasedon", "date", "datereleased", "dateofrelease"}}},
      {kReleaseYear,
       Part::kWhole,
       true,
       {{"jahr", "erscheinungsjahr", "erscheinungsdatum", "ann\u00e9e", "annee", "datedesortie",
         "a\u00f1o", "fechadelanzamiento"}}},
      {kStyle,
       Part::kWhole,
       false,
       {{"style", "styles", "genre", "genres", "stil", "g\u00e9nero", "genero", "estilo"}}},
      {kFormat, Part::kWhole, false, {{"format"}}},
      {kFormat, Part::kWhole, false, {{"media"}, {"", "format", "type"}}},
      {kFormat,
       Part::kWhole,
       false,
       {{"medium", "kind", "carrier", "formato", "soporte", "support", "tontr\u00e4ger"}}},
      // What the item is worth before what was paid for it.
      {kValue, Part::kWhole, false, {{"", "current", "estimated", "market"}, {"value", "worth"}}},
      {kValue, Part::kWhole, false, {{"wert", "aktuellerwert", "valeur", "valor"}}},
      {kValue, Part::kWhole, false, {{"", "purchase"}, {"price", "cost"}}},
      {kValue, Part::kWhole, false, {{"price", "amount", "cost"}, {"paid"}}},
      {kValue,
       Part::kWhole,
       false,
       {{"paid", "amount", "preis", "kaufpreis", "prix", "prixd'achat", "precio",
         "preciodecompra"}}},
      {kNoField, Part::kRecord, false, {{"record"}}},
      {kNoField,
       Part::kTrack,
       false,
       {{"track", "disc"}, {"", "title", "name", "number", "no", "nr", "#"}}},
  };
  return phrases;
}

// Makes names depth first, one slot for each level of recursion, so the last slot varies fastest:
// {"album", "release"} with {"", "name"} gives album, albumname, release, releasename. `rank` is
// one counter shared by all phrases: title gets 0, albumtitle 1, and album 4.
void Expand(const Phrase& phrase, std::size_t slot, const std::string& made, int& rank,
            std::unordered_map<std::string, KnownName>& names) {
  if (slot == phrase.slots.size()) {
    // emplace leaves a name already there untouched, which is how the first one made wins. The
    // rank goes up all the same; a gap does no harm, as ranks are only compared.
    names.emplace(made, KnownName{phrase.field, rank++, phrase.isDate, phrase.part});
    return;
  }
  for (std::string_view word : phrase.slots[slot])
    Expand(phrase, slot + 1, made + std::string(word), rank, names);
}

const std::unordered_map<std::string, KnownName>& Names() {
  // The map is made once and never deleted, so a lookup stays valid even while static objects are
  // being destroyed at exit.
  static const auto* names = [] {
    auto* made = new std::unordered_map<std::string, KnownName>;
    int rank = 0;
    for (const Phrase& phrase : Phrases()) Expand(phrase, 0, "", rank, *made);
    // A blank header cell has the empty key, so an empty name, which a phrase with "" in every
    // slot would make, must not be found here.
    made->erase("");
    return made;
  }();
  return *names;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  // All blanks, or empty: substr would throw on npos. Past this point a last non-blank character
  // surely exists.
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A name as the table writes it: without blanks, "_" and "-", its ASCII and Latin-1 capitals
// ("É" as UTF-8) in lower case.
std::string Key(std::string_view name) {
  std::string key;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    // Dropped wherever they stand, not only at the ends: "Year_of-Release" becomes yearofrelease.
    if (ch == ' ' || ch == '\t' || ch == '_' || ch == '-') continue;
    if (ch >= 'A' && ch <= 'Z') {
      // Done by hand for A to Z alone, so the result doesn't depend on the locale.
      key += static_cast<char>(ch - 'A' + 'a');
    } else if (ch == '\xC3' && i + 1 < name.size()) {
      // In UTF-8 the letters U+00C0 to U+00FF are C3 and a second byte, a capital lying 0x20 below
      // its small letter: É is C3 89 and é is C3 A9. 97 is the multiplication sign, not a letter,
      // and 9F is ß, already small; both are kept. A C3 that ends the name is copied as it is.
      const auto next = static_cast<unsigned char>(name[++i]);
      key += ch;
      key += static_cast<char>(next >= 0x80 && next <= 0x9E && next != 0x97 ? next + 0x20 : next);
    } else {
      key += ch;
    }
  }
  return key;
}

// Keeps the case and inner blanks of the name, unlike Key, since this is the text for the user.
std::string Shown(std::string_view name) {
  return Trimmed(name).empty() ? "(no name)" : std::string(Trimmed(name));
}

// The column chosen so far for each field and part.
class Choice {
 public:
  struct Chosen {
    // -1 while no column is chosen; rank and isDate mean something only once one is.
    int column = -1;
    int rank = 0;
    bool isDate = false;
  };
  // Finds the entry by field and part alone; rank and isDate are not looked at. The field must be
  // a real one: kNoField would give an index outside the array, so callers sort out Record and
  // track names first.
  Chosen& Of(const KnownName& known) {
    return chosen_[static_cast<std::size_t>(known.field) * kParts +
                   static_cast<std::size_t>(known.part)];
  }
  // The columns chosen, put into `map`; `tracks`: a column of the tracks' own was seen.
  void Fill(ColumnMap& map, bool tracks) {
    const auto column = [&](int field, Part part) { return Of({field, 0, false, part}).column; };
    for (int field = 0; field < kFieldCount; ++field)
      map.columnOf[static_cast<std::size_t>(field)] = column(field, Part::kWhole);
    // A Title beside an Album is the track's, and so is a column of track numbers: the Title is
    // then the album's. Otherwise the Title column is the first choice, the Album the next.
    const int title = column(kTitle, Part::kWhole);
    const int album = column(kTitle, Part::kAlbum);
    // Headers "Title,Album" and "Album,Track Number" make a track list; "Album" alone does not,
    // though it still fills Title, and neither does "Title,Track Number", which has no album to
    // gather by.
    map.trackList = album >= 0 && (tracks || title >= 0);
    if (album >= 0 && (map.trackList || title < 0)) {
      map.columnOf[kTitle] = album;
      if (title >= 0) {
        // The track's title gives up the field so that one column alone fills Title. Marked
        // kTrack, it is described by Use as the track's own and not listed as ignored.
        map.fieldOf[static_cast<std::size_t>(title)] = kNoField;
        map.partOf[static_cast<std::size_t>(title)] = Part::kTrack;
      }
    } else if (album >= 0) {
      map.fieldOf[static_cast<std::size_t>(album)] = kNoField;
    }
    map.artist = {column(kArtist, Part::kAlbumArtist), column(kArtist, Part::kWhole),
                  column(kArtist, Part::kFirstName), column(kArtist, Part::kLastName)};
    // Goes from the last source to the first, so the last assignment, the one that stays, is the
    // source read first: with the first name in column 2 and the last name in column 3, columnOf
    // is set to 3 and then to 2.
    for (int source :
         {map.artist.lastName, map.artist.firstName, map.artist.artist, map.artist.albumArtist})
      if (source >= 0) map.columnOf[kArtist] = source;
    // False too when no year column was chosen.
    map.yearFromDates = Of({kReleaseYear, 0, false, Part::kWhole}).isDate;
  }

 private:
  static constexpr std::size_t kParts = 7;
  std::array<Chosen, kFieldCount * kParts> chosen_{};
};

}  // namespace

// The order of the tests matters: Record and track columns have kNoField, so they must be
// recognised before that makes the answer empty. `column` must be below the number of columns; it
// isn't checked.
std::string ColumnMap::Use(std::size_t column) const {
  const int at = static_cast<int>(column);
  if (at == recordColumn) return "places the record in the slot it names";
  // Without a track list a track column falls through to the empty answer and counts as ignored.
  if (trackList && partOf[column] == Part::kTrack) return "a track's own (the rows make albums)";
  const int field = fieldOf[column];
  if (field == kNoField) return "";
  if (field != kArtist) return "fills " + FieldNames[field];
  if (at == artist.artist && artist.albumArtist >= 0)
    return "fills Artist where the album artist is blank";
  const bool before = artist.albumArtist >= 0 || artist.artist >= 0;
  const std::string where = before ? ", where the artist is blank" : "";
  if (at == artist.firstName) return "fills Artist (its first name" + where + ")";
  if (at == artist.lastName) return "fills Artist (its last name" + where + ")";
  // Left are the album artist, and the artist where there is no album artist.
  return "fills Artist";
}

// Returns a copy of the table's entry, or nothing for a name not in it, a blank one included.
std::optional<KnownName> KnownColumnName(std::string_view name) {
  const auto found = Names().find(Key(name));
  if (found == Names().end()) return std::nullopt;
  return found->second;
}

// Chooses in one pass over the header, lets Choice::Fill settle what depends on several columns
// together, and only then lists the ignored ones. A header without a Title is not refused here,
// unlike in ParseColumnList.
ColumnMap MapHeader(const std::vector<std::string>& header) {
  ColumnMap map;
  map.fieldOf.assign(header.size(), kNoField);
  map.partOf.assign(header.size(), Part::kWhole);
  map.names.reserve(header.size());
  Choice choice;
  bool tracks = false;
  for (std::size_t column = 0; column < header.size(); ++column) {
    map.names.push_back(Shown(header[column]));
    const std::optional<KnownName> known = KnownColumnName(header[column]);
    if (!known) continue;
    if (known->part == Part::kRecord) {
      map.hasRecordColumn = true;
      // The first Record column counts; a second has no field and ends up among the ignored.
      if (map.recordColumn < 0) map.recordColumn = static_cast<int>(column);
    }
    if (known->part == Part::kTrack) {
      tracks = true;
      map.partOf[column] = Part::kTrack;
    }
    // Record and track names stop here, as Choice has no entry for them.
    if (known->field == kNoField) continue;
    Choice::Chosen& chosen = choice.Of(*known);
    // The lower rank wins, and of equal ranks the column further left. With "Price,Value" the
    // Price column is chosen first and then gives way to Value, which ranks before it.
    if (chosen.column >= 0 && chosen.rank <= known->rank) continue;
    // The column that lost must give up its field, or two columns would claim it and the loser
    // would not be listed as ignored.
    if (chosen.column >= 0) map.fieldOf[static_cast<std::size_t>(chosen.column)] = kNoField;
    chosen = {static_cast<int>(column), known->rank, known->isDate};
    map.fieldOf[column] = known->field;
    map.partOf[column] = known->part;
  }
  // Must come before the loop below: Use depends on trackList, the artist sources and the fields
  // as Fill leaves them.
  choice.Fill(map, tracks);
  for (std::size_t column = 0; column < header.size(); ++column)
    if (map.Use(column).empty()) map.ignored.push_back(map.names[column]);
  return map;
}

// Each entry between commas stands for one column, in order. Stops at the first error, which alone
// sets `error`; unlike MapHeader it leaves `ignored` empty.
std::optional<ColumnMap> ParseColumnList(std::string_view list, std::string& error) {
  ColumnMap map;
  Choice choice;
  std::size_t pos = 0;
  while (true) {
    const std::size_t comma = list.find(',', pos);
    const std::string_view entry =
        list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    // Added for skipped entries as well, so that positions match the file's columns: in
    // "Title,,Style" Style is column 2.
    map.fieldOf.push_back(kNoField);
    map.partOf.push_back(Part::kWhole);
    map.names.push_back(Shown(entry));
    if (!Trimmed(entry).empty()) {
      const std::optional<KnownName> known = KnownColumnName(entry);
      if (!known) {
        error = "unknown column name \"" + std::string(Trimmed(entry)) + "\"";
        return std::nullopt;
      }
      // A list names no track list: its Album is its Title, its track columns are skipped.
      KnownName named = *known;
      // This makes Album and Title in one list a clash over one field, and keeps Fill from seeing
      // an album column and so a track list.
      if (named.part == Part::kAlbum) named.part = Part::kWhole;
      const bool record = named.part == Part::kRecord;
      if (named.part != Part::kTrack) {
        // Only the same field and part clash: "Artist,Album Artist" passes, while "Price,Value" is
        // an error here rather than a matter of rank. Record is tested apart because it has no
        // field to look up.
        if (record ? map.recordColumn >= 0 : choice.Of(named).column >= 0) {
          error = "column \"" + std::string(Trimmed(entry)) + "\" names a field already named";
          return std::nullopt;
        }
        const int at = static_cast<int>(map.fieldOf.size() - 1);
        if (record) {
          map.hasRecordColumn = true;
          map.recordColumn = at;
        } else {
          choice.Of(named) = {at, named.rank, named.isDate};
          map.fieldOf.back() = named.field;
          map.partOf.back() = named.part;
        }
      }
    }
    // Tested after the entry is handled, so the last one counts, and a trailing comma adds one
    // more skipped column.
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  choice.Fill(map, false);
  // Also catches an empty list, which is read as one skipped column.
  if (!map.HasField(kTitle)) {
    error = "the columns name no Title";
    return std::nullopt;
  }
  return map;
}

}  // namespace songbin::companion
