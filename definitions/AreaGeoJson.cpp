// The GeoJSON reader of areas (nlohmann-json). Only the polygons' numbers and the crs name
// are taken; every other member, properties included, is passed over.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Cp1252.h"
#include "definitions/Area.h"

namespace {

using TJson = nlohmann::json;

// GeometryCollections within GeometryCollections: deeper than any real file, and the
// walk below is recursive.
constexpr int kMaxCollectionDepth = 32;

// A failure in the file's structure: where (as a path of members) and what.
struct TShapeError {
    // Built by Fail as the member path, a colon and the reason. ReadGeoJsonArea puts its own
    // opening words before it.
    std::string text;
};

// Outside text for a message: Windows-1252 with its control characters made "?", so that
// a name cannot break or recolour the terminal line that shows it.
std::string MessageText(std::string_view utf8) {
    // The conversion has to come first, since the loop below judges single bytes. The cast in that
    // loop matters where char is signed: without it each byte from 0x80 up would be negative,
    // count as below 0x20 and turn into "?", accented letters included.
    std::string text = Utf8ToCp1252(utf8);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// Plain ASCII, an empty text included, passes without a call. The first byte from 0x80 up hands
// the whole text, not just the rest of it, to the full check, whose answer is final.
bool ValidUtf8(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return IsUtf8WithMultiByteCharacter(text);
    return true;
}

// One reader serves one document: Root fills `area` and counts what it leaves out, then AddNotes
// turns the counts into notes. A failure at any depth leaves by exception with `area` perhaps half
// filled, so the reader's result may be used only after Root has returned.
class TGeoJsonReader {
public:
    TArea area;

    // The type of the outermost object picks the path: a collection goes feature by feature, a
    // lone Feature or bare geometry goes straight in with an empty path. An unknown type also ends
    // up in Geometry, which refuses it by name.
    void Root(const TJson& root) {
        if (!root.is_object()) Fail("", "the text is not a JSON object");
        ReadCrs(root);
        const std::string type = TypeOf(root, "");
        if (type == "FeatureCollection") {
            // A missing or non-array member fails, while an empty array passes and simply gives no
            // polygons.
            const TJson* features = Member(root, "features");
            if (!features || !features->is_array())
                Fail("features", "a FeatureCollection needs an array of features");
            for (std::size_t i = 0; i < features->size(); ++i)
                Feature((*features)[i], "features[" + std::to_string(i) + "]");
        } else if (type == "Feature") {
            Feature(root, "");
        } else {
            Geometry(root, "", 0);
        }
    }

    // To be called once, after Root: a second call would append the same notes again. The map is
    // sorted, so the count under the empty type comes first. Two Points and one LineString give "1
    // LineString geometry skipped", then "2 Point geometries skipped".
    void AddNotes() {
        // Geometries by type; the empty type stands for Features without a geometry.
        for (const auto& [type, count] : skipped_) {
            const bool one = count == 1;
            area.notes.push_back(std::to_string(count) +
                                 (type.empty() ? (one ? " Feature without a geometry"
                                                      : " Features without a geometry")
                                               : " " + type + (one ? " geometry" : " geometries")) +
                                 " skipped");
        }
    }

    // Being noreturn, it lets callers use a pointer or an array straight after the check that
    // guards it, with no return of their own.
    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw TShapeError{where.empty() ? what : where + ": " + what};
    }

private:
    // Counts by geometry type. The first ++ on a new type starts from zero, so a type is present
    // only if it was met.
    std::map<std::string, std::size_t> skipped_;

    // Null means that the member is absent; a member whose value is JSON null still gives a
    // pointer. The pointer leads into the parsed tree and is good only as long as that tree lives.
    static const TJson* Member(const TJson& object, const char* name) {
        const auto found = object.find(name);
        return found == object.end() ? nullptr : &*found;
    }

    static std::string TypeOf(const TJson& object, const std::string& where) {
        const TJson* type = Member(object, "type");
        if (!type || !type->is_string())
            Fail(where, "an object without a \"type\" text is no GeoJSON");
        return type->get<std::string>();
    }

    // Extends a path by a member without a leading dot at the root: "" gives "geometry",
    // "features[2]" gives "features[2].geometry".
    static std::string Inside(const std::string& where, const char* member) {
        return where.empty() ? member : where + "." + member;
    }

    // The crs is optional, so a missing or oddly shaped step on the way to crs.properties.name
    // ends the search quietly and leaves area.crs as it was, where a fault in the geometry would
    // refuse the file.
    void ReadCrs(const TJson& root) {
        const TJson* crs = Member(root, "crs");
        if (!crs || !crs->is_object()) return;
        const TJson* properties = Member(*crs, "properties");
        if (!properties || !properties->is_object()) return;
        const TJson* name = Member(*properties, "name");
        if (name && name->is_string()) area.crs = MessageText(name->get<std::string>());
    }

    // The object test must stand before TypeOf, which looks up a member. For a lone Feature, Root
    // has already read the type and the check merely passes again.
    void Feature(const TJson& feature, const std::string& where) {
        if (!feature.is_object() || TypeOf(feature, where) != "Feature")
            Fail(where, "a member of \"features\" must be a Feature");
        const TJson* geometry = Member(feature, "geometry");
        // An absent geometry and a null one are treated alike: the Feature is counted under the
        // empty type and reading goes on.
        if (!geometry || geometry->is_null()) {
            ++skipped_[""];
            return;
        }
        Geometry(*geometry, Inside(where, "geometry"), 0);
    }

    // Appends polygons to `area` in the order of the file and calls itself for the members of a
    // GeometryCollection. `depth` is the number of collections around this geometry and starts at
    // 0 again for each Feature.
    void Geometry(const TJson& geometry, const std::string& where, int depth) {
        if (!geometry.is_object()) Fail(where, "a geometry must be an object");
        const std::string type = TypeOf(geometry, where);
        if (type == "Polygon") {
            area.polygons.push_back(
                Polygon(Coordinates(geometry, where), Inside(where, "coordinates")));
        } else if (type == "MultiPolygon") {
            const TJson& polygons = Coordinates(geometry, where);
            const std::string at = Inside(where, "coordinates");
            if (!polygons.is_array()) Fail(at, "a MultiPolygon's coordinates must be an array");
            // An empty array adds nothing and is no failure. The index goes into the path, so a
            // fault in the second polygon of the first feature is reported under
            // "features[0].geometry.coordinates[1]".
            for (std::size_t i = 0; i < polygons.size(); ++i)
                area.polygons.push_back(Polygon(polygons[i], at + Index(i)));
        } else if (type == "GeometryCollection") {
            // The outermost collection has depth 0, so 32 nested ones pass (depths 0 to 31) and
            // the 33rd fails. The test comes before the members are visited, which bounds the
            // recursion.
            if (depth >= kMaxCollectionDepth)
                Fail(where, "GeometryCollections nested more than " +
                                std::to_string(kMaxCollectionDepth) + " deep");
            const TJson* geometries = Member(geometry, "geometries");
            const std::string at = Inside(where, "geometries");
            if (!geometries || !geometries->is_array())
                Fail(at, "a GeometryCollection needs an array of geometries");
            for (std::size_t i = 0; i < geometries->size(); ++i)
                Geometry((*geometries)[i], at + Index(i), depth + 1);
        } else if (type == "Point" || type == "MultiPoint" || type == "LineString" ||
                   type == "MultiLineString") {
            // Only counted: the coordinates are not looked at, so a malformed Point does not
            // refuse a file whose polygons can be read.
            ++skipped_[type];
        } else if (type == "Feature" || type == "FeatureCollection") {
            // These are known types in the wrong place, so they get a message of their own, apart
            // from the unknown types below.
            Fail(where, "a " + type + " cannot stand where a geometry is expected");
        } else {
            Fail(where, "\"" + MessageText(type) + "\" is not a GeoJSON type");
        }
    }

    static std::string Index(std::size_t i) { return "[" + std::to_string(i) + "]"; }

    // Returns a reference into the parsed tree, so large coordinate arrays are not copied. Whether
    // the value is an array is left to the caller to check.
    static const TJson& Coordinates(const TJson& geometry, const std::string& where) {
        const TJson* coordinates = Member(geometry, "coordinates");
        if (!coordinates) Fail(where, "a geometry without \"coordinates\"");
        return *coordinates;
    }

    // A ring's role comes from its position alone: the first is the outer one, all later ones are
    // holes. The direction in which their points run is kept as the file has it.
    static TAreaPolygon Polygon(const TJson& rings, const std::string& where) {
        if (!rings.is_array() || rings.empty())
            Fail(where, "a Polygon's coordinates must be an array of rings");
        TAreaPolygon polygon;
        polygon.outer = Ring(rings[0], where + Index(0));
        for (std::size_t i = 1; i < rings.size(); ++i)
            polygon.holes.push_back(Ring(rings[i], where + Index(i)));
        return polygon;
    }

    // Four positions are the least for a closed triangle: (0,0), (4,0), (4,3), (0,0) ends as three
    // points. A ring whose last position differs from its first is accepted too and keeps all of
    // its points.
    static TAreaRing Ring(const TJson& positions, const std::string& where) {
        if (!positions.is_array() || positions.size() < 4)
            Fail(where, "a ring must be an array of at least four positions");
        TAreaRing ring;
        ring.reserve(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const TJson& position = positions[i];
            // A third number (the height) and any further ones are passed over.
            if (!position.is_array() || position.size() < 2 || !position[0].is_number() ||
                !position[1].is_number())
                Fail(where + Index(i), "a position must be an array of two numbers");
            // Whole numbers are converted to double as well, so "4" and "4.0" give the same
            // coordinate.
            const double x = position[0].get<double>(), y = position[1].get<double>();
            if (!std::isfinite(x) || !std::isfinite(y))
                Fail(where + Index(i), "a coordinate too large for a number");
            ring.push_back({x, y});
        }
        // GeoJSON repeats the first position at the end; the area's rings do not.
        if (ring.front().x == ring.back().x && ring.front().y == ring.back().y) ring.pop_back();
        return ring;
    }
};

// The parser's message without its own prefix ("[json.exception.parse_error.101] parse
// error at line 1, column 5: "), which the reader says in its own words.
std::string ParserReason(const nlohmann::json::parse_error& e) {
    // A view into the exception's own text, so it is used up before `e` goes away. The search for
    // ": " starts at "column " to skip any earlier colon; if either mark is missing, the message
    // stays whole.
    std::string_view what = e.what();
    const std::size_t column = what.find("column ");
    if (column != std::string_view::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    return MessageText(what);
}

std::string ParseFailure(std::string_view text, const nlohmann::json::parse_error& e) {
    // The parser counts the byte it stopped at from 1.
    const std::size_t stop = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
    std::size_t line = 1, lineStart = 0;
    // Stops short of the byte at fault, so a newline that is itself the fault still belongs to the
    // line it ends.
    for (std::size_t i = 0; i < stop; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "not GeoJSON: line " + std::to_string(line) + ", column " +
           std::to_string(stop - lineStart + 1) + " (byte " + std::to_string(stop + 1) +
           "): " + ParserReason(e);
}

} // namespace

// Gives either an area or a message. The steps depend on their order: the encoding is settled
// first, then the text is parsed, then the tree is walked, and notes are added only once the walk
// has succeeded.
TAreaRead ReadGeoJsonArea(std::string_view text) {
    // GeoJSON is UTF-8; a file written in Windows-1252 (older tools do so) is read as
    // such rather than refused, since only its numbers and the crs name matter.
    std::string converted;
    const bool windows1252 = !ValidUtf8(text);
    if (windows1252) {
        // `converted` is declared outside this block because `text` points into it from here on,
        // through parsing and the failure message.
        converted = Cp1252ToUtf8(text);
        text = converted;
    }
    TJson root;
    try {
        // parse_error derives from the library's general exception, so its handler has to stand
        // first to keep the line and column.
        root = TJson::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        return {std::nullopt, ParseFailure(text, e)};
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range ("1e999"): the parser says which, not where.
        std::string_view what = e.what();
        // Cuts the bracketed prefix that the library puts before its messages; without one the
        // text is shown as it is.
        if (const std::size_t end = what.find("] "); end != std::string_view::npos)
            what.remove_prefix(end + 2);
        return {std::nullopt, "not GeoJSON: " + MessageText(what)};
    }
    TGeoJsonReader reader;
    try {
        reader.Root(root);
    } catch (const TShapeError& e) {
        return {std::nullopt, "not a GeoJSON area: " + e.text};
    }
    // A file with nothing but Points is a success too: an area without polygons, whose notes tell
    // what was skipped.
    reader.AddNotes();
    if (windows1252)
        reader.area.notes.push_back("the file is not UTF-8; its texts were read as Windows-1252");
    return {std::move(reader.area), {}};
}
