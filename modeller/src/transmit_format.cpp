/*
 * Turns bodies with their attributes into one versioned text and back. Writing makes each body's
 * BRep text and checksum in parallel, then joins them in order. Reading walks the text once:
 * Reader hands out lines and counted byte runs, Words splits a line, and the read functions expect
 * the same sequence the writer produced, so a change to one side needs its match on the other.
 * Text that runs out is reported as truncated, text that is there but wrong as corrupt.
 */
#include "transmit_format.h"

#include "thread_pool.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace pk {
namespace {

// Has to stay free of blanks, because read_magic compares it with a single word of the first line.
constexpr std::string_view magic = "OSTREL_PK_TRANSMIT";

// FNV-1a: damage inside a body's BRep text is caught before Open CASCADE reads it.
std::uint64_t checksum(std::string_view bytes) {
    // The starting value and the multiplier are part of the file format: with either changed,
    // files already written would fail their sums.
    std::uint64_t hash = 14695981039346656037ull;
    // Unsigned, so that bytes above 127 are not sign-extended into the upper bits of the hash.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale. That takes at most 24 characters, so the buffer suffices; no terminator is
// written, hence the append up to result.ptr.
void append_double(std::string& out, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Each field is preceded by its number of values, so an empty one still shows: fields {1.5, 2} and
// {} end the line with "2 2 1.5 2 0". The definition name is written bare and must be one
// non-empty word for parse_attrib to get it back.
void append_attrib(std::string& out, const BodyAttrib& attrib) {
    out += "attrib " + std::to_string(attrib.owner_class) + ' ' + std::to_string(attrib.owner_index) + ' ' +
           attrib.attdef + ' ' + std::to_string(attrib.fields.size());
    for (const auto& field : attrib.fields) {
        out += ' ' + std::to_string(field.size());
        for (double value : field) {
            out += ' ';
            append_double(out, value);
        }
    }
    out += '\n';
}

std::string brep_text(const TopoDS_Shape& shape) {
    std::ostringstream stream;
    // The two false flags leave out triangulations and normals, so only the exact geometry and
    // topology are stored.
    BRepTools::Write(shape, stream, Standard_False, Standard_False, TopTools_FormatVersion_VERSION_2);
    return stream.str();
}

// Reads the text line by line; every failure to find what must follow is a cut-short file.
class Reader {
public:
    // Keeps a view, not a copy: the text must outlive the reader and the pieces it hands out.
    explicit Reader(std::string_view text) : text_(text) {}

    bool line(std::string_view* out) {
        // A last line without its line break counts as missing, and the position then stays where
        // it was.
        const size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos)
            return false;
        *out = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

    bool take(size_t n, std::string_view* out) {
        // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could with a
        // huge n from a damaged file.
        if (text_.size() - pos_ < n)
            return false;
        *out = text_.substr(pos_, n);
        pos_ += n;
        return true;
    }

    bool only_blank_left() const {
        return text_.find_first_not_of(" \t\r\n", pos_) == std::string_view::npos;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The blank-separated words of one line.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}

    bool word(std::string_view* out) {
        const size_t start = line_.find_first_not_of(' ', pos_);
        if (start == std::string_view::npos)
            return false;
        // find gives npos, the largest size_t, for the last word, and min turns that into the
        // line's end.
        const size_t end = std::min(line_.find(' ', start), line_.size());
        *out = line_.substr(start, end - start);
        pos_ = end;
        return true;
    }

    // The word is used up even when it does not match.
    bool keyword(std::string_view expected) {
        std::string_view w;
        return word(&w) && w == expected;
    }

    template <class Number> bool number(Number* out) {
        std::string_view w;
        if (!word(&w))
            return false;
        const auto result = std::from_chars(w.data(), w.data() + w.size(), *out);
        // The whole word must be the number: "12x" fails, and so does "-1" for an unsigned count.
        return result.ec == std::errc() && result.ptr == w.data() + w.size();
    }

    // Bare digits only; "0x1f" fails because parsing stops at the x.
    bool hex(std::uint64_t* out) {
        std::string_view w;
        if (!word(&w))
            return false;
        const auto result = std::from_chars(w.data(), w.data() + w.size(), *out, 16);
        return result.ec == std::errc() && result.ptr == w.data() + w.size();
    }

    bool at_end() const { return line_.find_first_not_of(' ', pos_) == std::string_view::npos; }

private:
    std::string_view line_;
    size_t pos_ = 0;
};

// A line that must be "<keyword> <count>", the count within [0, limit].
PK_ERROR_code_t read_count(Reader& reader, std::string_view keyword, size_t limit, size_t* count) {
    std::string_view line;
    if (!reader.line(&line))
        return PK_ERROR_transmit_file_truncated;
    Words words(line);
    // The order matters: the count is compared with the limit only once it has been parsed.
    return words.keyword(keyword) && words.number(count) && words.at_end() && *count <= limit
               ? PK_ERROR_no_errors
               : PK_ERROR_transmit_file_corrupt;
}

PK_ERROR_code_t read_keyword_line(Reader& reader, std::string_view keyword) {
    std::string_view line;
    if (!reader.line(&line))
        return PK_ERROR_transmit_file_truncated;
    // An exact match, so a trailing blank or a carriage return is corrupt; an empty keyword asks
    // for an empty line.
    return line == keyword ? PK_ERROR_no_errors : PK_ERROR_transmit_file_corrupt;
}

// The reverse of append_attrib. Each count is held to the limit before it sizes a vector, so a
// damaged number cannot ask for a huge allocation. On false the attribute may be partly filled.
bool parse_attrib(std::string_view line, size_t limit, BodyAttrib* attrib) {
    Words words(line);
    std::string_view name;
    size_t n_fields = 0;
    if (!words.keyword("attrib") || !words.number(&attrib->owner_class) ||
        !words.number(&attrib->owner_index) || !words.word(&name) || !words.number(&n_fields) ||
        n_fields > limit)
        return false;
    attrib->attdef = std::string(name);
    attrib->fields.resize(n_fields);
    for (auto& field : attrib->fields) {
        size_t n_values = 0;
        if (!words.number(&n_values) || n_values > limit)
            return false;
        field.resize(n_values);
        for (double& value : field) {
            if (!words.number(&value))
                return false;
        }
    }
    return words.at_end();
}

// The attribute's owner must exist in the body.
bool owner_exists(const TopoDS_Shape& shape, const BodyAttrib& attrib) {
    // The body itself has the single place 0; other owners count from 1.
    if (attrib.owner_class == PK_CLASS_body)
        return attrib.owner_index == 0;
    const auto kind = owner_kind(attrib.owner_class);
    if (!kind)
        return false;
    // The map holds each distinct shape once, numbered from 1, so an edge shared by two faces
    // counts once. A box has 6 faces: places 1 to 6 exist, 0 and 7 do not.
    TopTools_IndexedMapOfShape shapes;
    TopExp::MapShapes(shape, *kind, shapes);
    return attrib.owner_index >= 1 && attrib.owner_index <= shapes.Extent();
}

PK_ERROR_code_t read_brep(std::string_view text, TopoDS_Shape* shape) {
    try {
        std::istringstream stream{std::string(text)};
        BRep_Builder builder;
        BRepTools::Read(*shape, stream, builder);
    } catch (const Standard_Failure&) {
        return PK_ERROR_transmit_file_corrupt;
    } catch (const std::exception&) {
        return PK_ERROR_transmit_file_corrupt;
    }
    // A read can also end without an exception and still leave no shape.
    return shape->IsNull() ? PK_ERROR_transmit_file_corrupt : PK_ERROR_no_errors;
}

PK_ERROR_code_t read_body(Reader& reader, size_t limit, TransmitBody* body) {
    if (PK_ERROR_code_t error = read_keyword_line(reader, "body"))
        return error;
    size_t n_attribs = 0;
    if (PK_ERROR_code_t error = read_count(reader, "attribs", limit, &n_attribs))
        return error;
    body->attribs.resize(n_attribs);
    for (auto& attrib : body->attribs) {
        std::string_view line;
        if (!reader.line(&line))
            return PK_ERROR_transmit_file_truncated;
        if (!parse_attrib(line, limit, &attrib))
            return PK_ERROR_transmit_file_corrupt;
    }
    std::string_view line;
    if (!reader.line(&line))
        return PK_ERROR_transmit_file_truncated;
    Words words(line);
    size_t n_bytes = 0;
    std::uint64_t sum = 0;
    if (!words.keyword("brep") || !words.number(&n_bytes) || !words.hex(&sum) || !words.at_end())
        return PK_ERROR_transmit_file_corrupt;
    std::string_view brep;
    // The byte count needs no limit of its own, as take refuses more than is left.
    if (!reader.take(n_bytes, &brep))
        return PK_ERROR_transmit_file_truncated;
    if (checksum(brep) != sum)
        return PK_ERROR_transmit_file_corrupt;
    // The BRep text is followed by a line break of its own, then the end line.
    if (PK_ERROR_code_t error = read_keyword_line(reader, ""))
        return error;
    if (PK_ERROR_code_t error = read_keyword_line(reader, "end_body"))
        return error;
    // Parsing waits until the sum and the closing lines have passed. The view still points into
    // the whole text, though the reader has moved on.
    if (PK_ERROR_code_t error = read_brep(brep, &body->shape))
        return error;
    // Owners can be checked only now, since the attributes come before the shape in the text.
    for (const auto& attrib : body->attribs) {
        if (!owner_exists(body->shape, attrib))
            return PK_ERROR_transmit_file_corrupt;
    }
    return PK_ERROR_no_errors;
}

PK_ERROR_code_t read_magic(Reader& reader, std::string_view text) {
    std::string_view line;
    // With no line break at all, the text is a cut-short file only if it agrees with the magic as
    // far as it goes: "OSTREL_PK" is truncated, "hello" is not a transmit file. Empty text would
    // match trivially, so it is excluded.
    if (!reader.line(&line))
        return std::string_view(magic).starts_with(text.substr(0, magic.size())) && !text.empty()
                   ? PK_ERROR_transmit_file_truncated
                   : PK_ERROR_not_a_transmit_file;
    Words words(line);
    if (!words.keyword(magic))
        return PK_ERROR_not_a_transmit_file;
    int version = 0;
    if (!words.number(&version) || !words.at_end() || version < 1)
        return PK_ERROR_transmit_file_corrupt;
    // With the current version 1, a file marked 2 is refused as too new, before any of its layout
    // is interpreted.
    return version > transmit_format_version ? PK_ERROR_file_version_too_new : PK_ERROR_no_errors;
}

} // namespace

std::string write_transmit_text(const std::vector<TransmitBody>& bodies) {
    // Each body's BRep text and its sum on their own, at once; they are put together in order below.
    struct Brep {
        std::string text;
        std::uint64_t sum = 0;
    };
    std::vector<Brep> breps(bodies.size());
    // Each task writes only its own element of a vector sized beforehand, so no lock is needed.
    for_each_on_pool(static_cast<int>(bodies.size()), [&](int i) {
        breps[i].text = brep_text(bodies[i].shape);
        breps[i].sum = checksum(breps[i].text);
    });
    std::string out = std::string(magic) + ' ' + std::to_string(transmit_format_version) + '\n';
    out += "parts " + std::to_string(bodies.size()) + '\n';
    for (size_t i = 0; i < bodies.size(); ++i) {
        const TransmitBody& body = bodies[i];
        out += "body\nattribs " + std::to_string(body.attribs.size()) + '\n';
        for (const auto& attrib : body.attribs)
            append_attrib(out, attrib);
        const Brep& brep = breps[i];
        char sum[24];
        // Zero-padded to 16 digits, which with the terminator takes 17 of the 24 characters.
        std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(brep.sum));
        out += "brep " + std::to_string(brep.text.size()) + ' ' + sum + '\n';
        // The size above covers this text alone; the line break that follows is extra, and
        // read_body consumes it as an empty line.
        out += brep.text;
        out += "\nend_body\n";
    }
    out += "end_transmit\n";
    return out;
}

PK_ERROR_code_t read_transmit_text(std::string_view text, std::vector<TransmitBody>* bodies) {
    Reader reader(text);
    if (PK_ERROR_code_t error = read_magic(reader, text))
        return error;
    // No count in a sound file exceeds its length; a larger one is damage, not a reason to allocate.
    const size_t limit = text.size();
    size_t n_parts = 0;
    if (PK_ERROR_code_t error = read_count(reader, "parts", limit, &n_parts))
        return error;
    // Bodies gather in a local vector, so an error part-way leaves the caller's untouched.
    std::vector<TransmitBody> read;
    for (size_t i = 0; i < n_parts; ++i) {
        TransmitBody body;
        if (PK_ERROR_code_t error = read_body(reader, limit, &body))
            return error;
        read.push_back(std::move(body));
    }
    if (PK_ERROR_code_t error = read_keyword_line(reader, "end_transmit"))
        return error;
    if (!reader.only_blank_left())
        return PK_ERROR_transmit_file_corrupt;
    *bodies = std::move(read);
    return PK_ERROR_no_errors;
}

} // namespace pk
