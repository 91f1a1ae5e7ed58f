/*
 * Converts drawings to and from a line-based text format and moves that text to and from files. On
 * reading, readGrbFile takes the bytes up to a limit, and parseGrb runs a GrbReader over them and
 * turns a thrown GrbFailure into a status. On writing, writeGrbFile checks the content,
 * serializeGrb picks a format version and builds the text, and a QSaveFile replaces the target at
 * the end. Reader and writer must agree on the order of sections and the tokens of each record for
 * every version, so a change to one needs the same change in the other.
 */
#include "kernel_api/drawing/grb_file.h"

#include "kernel_api/drawing/grb_syntax.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace {

// Element kinds and their tokens: kind, id, layer, colour, line style, then the geometry.
constexpr std::size_t kElementHead = 5;
// A layer's own line width, mm.
constexpr double kMaxLineWidth = 10;

struct ElementKind {
    const char* name;
    ElementGeometry empty; // the geometry a record of this kind fills in
};
// Serves both directions: kindName finds a row by variant index when writing, readElement by name
// when reading. A geometry type without a row here would be written with an empty kind and could
// not be read back.
const ElementKind kElementKinds[] = {
    {"line", DrawingLine{}},         {"circle", DrawingCircle{}}, {"arc", DrawingArc{}},
    {"polyline", DrawingPolyline{}}, {"text", DrawingText{}},     {"fragment", DrawingFragment{}},
};

const char* kindName(const ElementGeometry& geometry) {
    for (const auto& kind : kElementKinds)
        if (kind.empty.index() == geometry.index())
            return kind.name;
    return "";
}

// The views may point into temporary strings made in the call's argument list, which live until
// the call ends, so they must not be kept. Tokens are joined by single spaces, so free text has to
// be quoted by the caller first.
void appendLine(std::string& out, std::initializer_list<std::string_view> tokens) {
    bool first = true;
    for (auto token : tokens) {
        if (!first)
            out += ' ';
        out += token;
        first = false;
    }
    out += '\n';
}

std::string num(double value) {
    return formatGrbNumber(value);
}
// With only these two overloads a plain int argument would be ambiguous, which is why callers cast
// to std::int64_t.
std::string num(std::int64_t value) {
    return std::to_string(value);
}

// Appends the values after an element's head, each with a space before it. The order in each
// overload must match the readInto overload for the same type.
struct GeometryWriter {
    std::string& out;
    void operator()(const DrawingLine& g) const {
        for (double v : {g.start.x, g.start.y, g.end.x, g.end.y})
            out += ' ' + num(v);
    }
    void operator()(const DrawingCircle& g) const {
        for (double v : {g.centre.x, g.centre.y, g.radius})
            out += ' ' + num(v);
    }
    void operator()(const DrawingArc& g) const {
        for (double v : {g.centre.x, g.centre.y, g.radius, g.startAngle, g.sweepAngle})
            out += ' ' + num(v);
    }
    // Closed flag, point count, then the coordinate pairs: an open polyline of two points adds 2 +
    // 4 = 6 tokens. The count lets the reader check the length of the line.
    void operator()(const DrawingPolyline& g) const {
        out += g.closed ? " 1 " : " 0 ";
        out += num(std::int64_t(g.points.size()));
        for (const auto& p : g.points)
            out += ' ' + num(p.x) + ' ' + num(p.y);
    }
    void operator()(const DrawingText& g) const {
        for (double v : {g.position.x, g.position.y, g.height, g.angle})
            out += ' ' + num(v);
        out += ' ' + quoteGrbText(g.text);
    }
    void operator()(const DrawingFragment& g) const {
        for (double v : {g.origin.x, g.origin.y})
            out += ' ' + num(v);
        out += ' ' + quoteGrbText(g.path);
    }
};

// Kind, id, layer, colour and line style make up the five tokens of kElementHead. The name goes
// last and only when there is one, because the reader refuses an empty name.
void appendElement(std::string& out, const DrawingElement& e) {
    out += kindName(e.geometry);
    for (std::int64_t v : {std::int64_t(e.id), std::int64_t(e.style.layer), std::int64_t(e.style.colour),
                           std::int64_t(e.style.lineStyle)})
        out += ' ' + num(v);
    std::visit(GeometryWriter{out}, e.geometry);
    if (!e.name.isEmpty())
        out += " name " + quoteGrbText(e.name);
    out += '\n';
}

struct GrbFailure {
    GrbError error;
    int line;
    QString message;
};

// Reads the text line by line. Counts in the file are checked against the lines that are
// really there before anything is built from them.
class GrbReader {
public:
    // The reader keeps a view of the data, so the bytes must outlive it. A last line without a
    // newline counts as well: "a\nb" and "a\nb\n" both have two lines.
    explicit GrbReader(QByteArrayView data) : rest_(data.data(), std::size_t(data.size())) {
        lineCount_ = std::size_t(std::count(rest_.begin(), rest_.end(), '\n'));
        if (!rest_.empty() && rest_.back() != '\n')
            ++lineCount_;
        // Must be worked out here, while rest_ still holds the whole text; nextLine shortens it.
        endsTheDrawing_ = lastLine() == "end";
    }

    // The order of the sections carries the checks: the next id bounds the element ids, the layer
    // table is complete before any style is checked against it, and the pages are read before the
    // views and groups that refer to them.
    DrawingContent read() {
        if (lineCount_ == 0 || nextLine() != kGrbMagic)
            throw GrbFailure{GrbError::NotADrawing, 1, QStringLiteral("The file is not an Ostrel drawing.")};
        const int version = readVersion();
        DrawingContent content;
        takeLine("next-id", 2);
        content.nextId = ElementId(integer(1, 1, std::numeric_limits<std::int64_t>::max(), "next id"));
        // From here on readStyle, readVariable and takeElementName choose the accepted form by
        // this member, so it has to be set before the first of them runs.
        version_ = version;
        if (version >= 2) {
            takeLine("summary", 2);
            QSet<QString> keys;
            // The count is read once, when the loop starts, because the first record's takeLine
            // replaces tokens_. The other record loops rely on the same order.
            for (auto n = count(1); n > 0; --n) {
                takeLine("info", 3);
                DrawingSummaryEntry entry{text(1), text(2)};
                if (entry.key.isEmpty() || keys.contains(entry.key))
                    damaged(QStringLiteral("the summary key is empty or given twice"));
                keys.insert(entry.key);
                content.summary.push_back(std::move(entry));
            }
        }
        if (version >= 3) {
            takeLine("layers", 2);
            for (auto n = count(1); n > 0; --n)
                content.layers.push_back(readLayer());
            takeLine("current", 5);
            content.current = readStyle(1);
            checkLayer(content.current.layer);
            content.textFont = text(4);
        }
        takeLine("variables", 2);
        for (auto n = count(1); n > 0; --n)
            content.variables.push_back(readVariable());
        takeLine("pages", 2);
        for (auto n = count(1); n > 0; --n)
            content.pages.push_back(readPage(content.nextId));
        if (version >= 5) {
            takeLine("views", 2);
            for (auto n = count(1); n > 0; --n)
                content.views.push_back(readView(int(content.pages.size())));
            takeLine("groups", 2);
            for (auto n = count(1); n > 0; --n)
                content.groups.push_back(readGroup());
        }
        takeLine("end", 1);
        // next_ counts the lines taken, so the first surplus line has the number next_ + 1.
        if (next_ != lineCount_)
            damaged(QStringLiteral("there is more after the end of the drawing"), int(next_) + 1);
        return content;
    }

private:
    // A newer version may add to its version line; only the number is read before refusing it.
    int readVersion() {
        takeLine("version", 2, AtLeast);
        const auto version = integer(1, 1, std::numeric_limits<int>::max(), "version");
        if (version > kGrbVersion)
            throw GrbFailure{GrbError::NewerVersion, lineNumber(),
                             QStringLiteral("The drawing was saved in format version %1 by a newer program; "
                                            "this program reads versions up to %2.")
                                 .arg(version)
                                 .arg(kGrbVersion)};
        expectTokens(2);
        return int(version);
    }

    DrawingLayer readLayer() {
        takeLine("layer", 6);
        DrawingLayer layer;
        layer.number = int(integer(1, 0, std::numeric_limits<int>::max(), "layer number"));
        layer.name = text(2);
        layer.colour = colour(3);
        layer.flags = unsigned(integer(4, 0, DrawingLayer::kAllFlags, "layer flags"));
        layer.lineWidth = number(5, "line width");
        if (layer.lineWidth < 0 || layer.lineWidth > kMaxLineWidth)
            damaged(QStringLiteral("the line width is not from 0 to %1 mm").arg(kMaxLineWidth));
        if (layers_.contains(layer.number))
            damaged(QStringLiteral("the layer %1 is defined twice").arg(layer.number));
        // Collects the numbers that checkLayer later tests the current style and the elements
        // against.
        layers_.insert(layer.number);
        return layer;
    }

    // Layer, colour and line type from token i on.
    ElementStyle readStyle(std::size_t i) {
        ElementStyle style;
        style.layer = int(integer(i, 0, std::numeric_limits<int>::max(), "layer"));
        style.colour = colour(i + 1);
        // The first versions knew the first four line types.
        const int lineTypes = version_ >= 3 ? kLineStyleCount : 4;
        // A file of version 2 with line style 4 is refused, as its range is 0 to 3. The range
        // check comes before the cast, so the enum only gets a known value.
        style.lineStyle = LineStyle(integer(i + 2, 0, lineTypes - 1, "line style"));
        return style;
    }

    int colour(std::size_t i) {
        return int(integer(i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "colour"));
    }

    // Drawings with a layer table put every element on one of its layers.
    void checkLayer(int number) {
        // An empty set means that the file has no layer table, either because its version is below
        // 3 or because the table has no rows. Then a layer number that readStyle accepted will do.
        if (!layers_.isEmpty() && !layers_.contains(number))
            damaged(QStringLiteral("the layer %1 is not in the drawing's layer table").arg(number));
    }

    DrawingVariable readVariable() {
        if (version_ >= 3) {
            takeLine("variable", 6);
            // The indices are out of sequence because the line holds name, kind, flags, value and
            // text, while the struct takes the value second.
            DrawingVariable variable{text(1), number(4, "variable value"),
                                     int(integer(2, 0, DrawingVariable::kKindCount - 1, "variable kind")),
                                     int(integer(3, 0, DrawingVariable::kMaxFlags, "variable flags")),
                                     text(5)};
            return checkedVariable(std::move(variable));
        }
        takeLine("variable", 3);
        return checkedVariable(DrawingVariable{text(1), number(2, "variable value")});
    }

    DrawingVariable checkedVariable(DrawingVariable variable) {
        if (!isValidVariableName(variable.name))
            damaged(QStringLiteral("the variable name is not valid"));
        if (variableNames_.contains(variable.name))
            damaged(QStringLiteral("the variable \"%1\" is defined twice").arg(variable.name));
        variableNames_.insert(variable.name);
        return variable;
    }

    DrawingPage readPage(ElementId nextId) {
        takeLine("page", 5);
        DrawingPage page{text(1), number(2, "page width"), number(3, "page height"), {}};
        if (auto problem = pageSizeProblem(page.width, page.height); !problem.isEmpty())
            damaged(problem);
        for (auto n = count(4); n > 0; --n) {
            auto element = readElement();
            // The next id must stay above the ids in use, so that an id handed out from it cannot
            // clash with an element already there.
            if (element.id >= nextId)
                damaged(QStringLiteral("the element id is not below the next id"));
            // ids_ is not cleared between pages, so an id is unique in the whole drawing. Groups
            // rely on this, as they name their members by id alone.
            if (!ids_.insert(element.id).second)
                damaged(QStringLiteral("the element id %1 is used twice").arg(element.id));
            page.elements.push_back(std::move(element));
        }
        return page;
    }

    DrawingView readView(int pageCount) {
        takeLine("view", 7);
        // Page indices start at 0. In a drawing without pages the range is 0 to -1, so no view can
        // pass.
        DrawingView view{text(1), int(integer(2, 0, pageCount - 1, "view page")), point(3), point(5)};
        if (view.name.isEmpty())
            damaged(QStringLiteral("the view has no name"));
        if (!(view.min.x < view.max.x && view.min.y < view.max.y))
            damaged(QStringLiteral("the view's window is empty"));
        return view;
    }

    DrawingGroup readGroup() {
        takeLine("group", 3, AtLeast);
        DrawingGroup group{text(1), {}};
        if (group.name.isEmpty())
            damaged(QStringLiteral("the group has no name"));
        // The member count is bounded by the tokens on the line before it is used, so the sum
        // below cannot overflow. A group of two members has 3 + 2 = 5 tokens.
        const auto members = std::size_t(integer(2, 0, std::int64_t(tokens_.size()), "member count"));
        expectTokens(3 + members);
        for (std::size_t i = 0; i < members; ++i) {
            const auto id = ElementId(integer(3 + i, 1, std::numeric_limits<std::int64_t>::max(), "member"));
            // Works because all pages have been read by now and ids_ is complete.
            if (!ids_.contains(id))
                damaged(QStringLiteral("the group's member %1 is not an element of the drawing").arg(id));
            if (group.contains(id))
                damaged(QStringLiteral("the element %1 stands twice in the group").arg(id));
            group.members.push_back(id);
        }
        return group;
    }

    DrawingElement readElement() {
        takeLine();
        const auto kind = std::find_if(std::begin(kElementKinds), std::end(kElementKinds), [&](auto& k) {
            return !tokens_[0].quoted && tokens_[0].text == k.name;
        });
        if (kind == std::end(kElementKinds))
            damaged(QStringLiteral("expected an element"));
        DrawingElement element;
        // Takes the name off the end of the line first, since the readInto overloads expect an
        // exact number of tokens. A named circle has 5 + 3 + 2 = 10 tokens, and 8 remain for the
        // geometry.
        element.name = takeElementName();
        expectAtLeast(kElementHead);
        element.id = ElementId(integer(1, 1, std::numeric_limits<std::int64_t>::max(), "element id"));
        element.style = readStyle(2);
        checkLayer(element.style.layer);
        // Copying the row's empty value selects the variant's type, and so the readInto overload
        // that the visit below calls.
        element.geometry = kind->empty;
        std::visit([this](auto& geometry) { readInto(geometry); }, element.geometry);
        if (auto problem = geometryProblem(element.geometry); !problem.isEmpty())
            damaged(problem);
        return element;
    }

    // Version 4: an element line may end in the word name and a non-empty text.
    QString takeElementName() {
        const std::size_t n = tokens_.size();
        // The word must be unquoted, so a text element whose content is "name" is not mistaken for
        // a named one. Below version 4 the two tokens stay on the line and the exact token count
        // then refuses them.
        if (version_ < 4 || n < 3 || tokens_[n - 2].quoted || tokens_[n - 2].text != "name")
            return {};
        const QString name = text(n - 1);
        if (name.isEmpty())
            damaged(QStringLiteral("the element name is empty"));
        tokens_.resize(n - 2);
        return name;
    }

    // The geometry's values follow the element's head.
    void readInto(DrawingLine& g) {
        expectTokens(kElementHead + 4);
        g = {point(kElementHead), point(kElementHead + 2)};
    }
    void readInto(DrawingCircle& g) {
        expectTokens(kElementHead + 3);
        g = {point(kElementHead), number(kElementHead + 2, "radius")};
    }
    void readInto(DrawingArc& g) {
        constexpr auto at = kElementHead;
        expectTokens(at + 5);
        g = {point(at), number(at + 2, "radius"), number(at + 3, "start angle"),
             number(at + 4, "sweep angle")};
    }
    void readInto(DrawingPolyline& g) {
        constexpr auto at = kElementHead;
        expectAtLeast(at + 2);
        g.closed = integer(at, 0, 1, "closed flag") == 1;
        // Bounding the count by the tokens present keeps 2 * points from overflowing and stops a
        // false count from growing the vector. Three points need 5 + 2 + 6 = 13 tokens.
        const auto points = std::size_t(integer(at + 1, 0, std::int64_t(tokens_.size()), "point count"));
        expectTokens(at + 2 + 2 * points);
        for (std::size_t i = 0; i < points; ++i)
            g.points.push_back(point(at + 2 + 2 * i));
    }
    void readInto(DrawingText& g) {
        constexpr auto at = kElementHead;
        expectTokens(at + 5);
        g = {point(at), number(at + 2, "text height"), number(at + 3, "text angle"), text(at + 4)};
    }

    void readInto(DrawingFragment& g) {
        constexpr auto at = kElementHead;
        expectTokens(at + 3);
        g = {point(at), text(at + 2)};
    }

    [[noreturn]] void truncated(int lastLine) {
        throw GrbFailure{
            GrbError::Truncated, lastLine,
            QStringLiteral("The file is incomplete (it ends at line %1 before the drawing does).")
                .arg(lastLine)};
    }

    void takeLine() {
        if (next_ == lineCount_)
            truncated(int(next_));
        QString problem;
        auto tokens = splitGrbLine(nextLine(), problem);
        if (!tokens)
            damaged(problem);
        // Because empty lines are refused, tokens_[0] exists after every successful takeLine.
        if (tokens->empty())
            damaged(QStringLiteral("the line is empty"));
        tokens_ = std::move(*tokens);
    }

    enum TokenCount { Exactly, AtLeast };
    // After this call the caller may index tokens up to tokenCount - 1. The accessors below do not
    // check the index, so a caller that reads further must call expectTokens or expectAtLeast
    // first.
    void takeLine(const char* keyword, std::size_t tokenCount, TokenCount rule = Exactly) {
        takeLine();
        if (tokens_[0].quoted || tokens_[0].text != keyword)
            damaged(QStringLiteral("expected \"%1\"").arg(QLatin1String(keyword)));
        if (rule == Exactly)
            expectTokens(tokenCount);
        else
            expectAtLeast(tokenCount);
    }

    void expectTokens(std::size_t n) {
        if (tokens_.size() != n)
            damaged(QStringLiteral("expected %1 values on the line, found %2").arg(n).arg(tokens_.size()));
    }

    void expectAtLeast(std::size_t n) {
        if (tokens_.size() < n)
            damaged(QStringLiteral("the line is cut short"));
    }

    // A number in quotes is refused, which keeps texts and values apart. The reference points into
    // tokens_ and ends with the next takeLine.
    const std::string& word(std::size_t i, const char* what) {
        if (tokens_[i].quoted)
            damaged(QStringLiteral("the %1 is not a number").arg(QLatin1String(what)));
        return tokens_[i].text;
    }

    double number(std::size_t i, const char* what) {
        const auto value = parseGrbNumber(word(i, what));
        if (!value)
            damaged(QStringLiteral("the %1 is not a finite number").arg(QLatin1String(what)));
        return *value;
    }

    DrawingPoint point(std::size_t i) { return {number(i, "x coordinate"), number(i + 1, "y coordinate")}; }

    // Both limits are allowed values. Callers cast the result to narrower types, so the maximum
    // they pass has to fit the target type.
    std::int64_t integer(std::size_t i, std::int64_t min, std::int64_t max, const char* what) {
        const auto value = parseGrbInteger(word(i, what));
        if (!value || *value < min || *value > max)
            damaged(QStringLiteral("the %1 is not a whole number from %2 to %3")
                        .arg(QLatin1String(what))
                        .arg(min)
                        .arg(max));
        return *value;
    }

    // A count of records, each on a line of its own: never more than the lines left. More than
    // that in a file that does not end the drawing means the file was cut short: reading stops
    // at its last line.
    std::int64_t count(std::size_t i) {
        const auto left = std::int64_t(lineCount_ - next_);
        const auto n = integer(i, 0, std::numeric_limits<std::int64_t>::max(), "count");
        if (n > left && !endsTheDrawing_)
            truncated(int(lineCount_));
        if (n > left)
            damaged(QStringLiteral("the count is larger than the %1 lines that follow").arg(left));
        return n;
    }

    QString text(std::size_t i) {
        if (!tokens_[i].quoted)
            damaged(QStringLiteral("expected a quoted text"));
        return QString::fromStdString(tokens_[i].text);
    }

    // nextLine has already counted the current line, so next_ is its number starting from 1.
    int lineNumber() const { return int(next_); }

    // The throw leaves the whole read and is caught in parseGrb. Callers depend on it not
    // returning: they use the checked value directly afterwards, without an else.
    [[noreturn]] void damaged(const QString& problem) { damaged(problem, lineNumber()); }
    [[noreturn]] void damaged(const QString& problem, int line) {
        throw GrbFailure{GrbError::Damaged, line,
                         QStringLiteral("The file is damaged (line %1: %2).").arg(line).arg(problem)};
    }

    // Drops the carriage return too, so files with Windows line ends read the same. The caller
    // must know that a line is left: at the end of the text this would return an empty line and
    // still count it.
    std::string_view nextLine() {
        const auto end = rest_.find('\n');
        auto line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        ++next_;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    // Removes one line end at most, so "end", "end\n" and "end\r\n" all give "end", while a blank
    // line after it gives an empty text.
    std::string_view lastLine() const {
        auto text = rest_;
        if (!text.empty() && text.back() == '\n')
            text.remove_suffix(1);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        const auto start = text.rfind('\n');
        return start == std::string_view::npos ? text : text.substr(start + 1);
    }

    std::string_view rest_;       // the text not read yet
    bool endsTheDrawing_ = false; // the last line is "end"
    std::size_t lineCount_ = 0;
    std::size_t next_ = 0; // lines taken so far
    std::vector<GrbToken> tokens_;
    std::unordered_set<ElementId> ids_;
    QSet<QString> variableNames_;
    QSet<int> layers_;
    int version_ = 1;
};

// The same rules the reader applies, so that what we write always reads back.
QString contentProblem(const DrawingContent& content) {
    QSet<QString> keys;
    for (const auto& entry : content.summary) {
        if (entry.key.isEmpty() || keys.contains(entry.key))
            return QStringLiteral("the summary entry \"%1\" cannot be stored").arg(entry.key);
        keys.insert(entry.key);
    }
    QSet<QString> names;
    for (const auto& v : content.variables) {
        if (!isValidVariableName(v.name) || !std::isfinite(v.value) || names.contains(v.name) || v.kind < 0 ||
            v.kind >= DrawingVariable::kKindCount || v.flags < 0 || v.flags > DrawingVariable::kMaxFlags)
            return QStringLiteral("the variable \"%1\" cannot be stored").arg(v.name);
        names.insert(v.name);
    }
    QSet<int> layers;
    for (const auto& layer : content.layers) {
        // The width test is written as a negated range so that a NaN, for which both comparisons
        // are false, is refused as well.
        if (layer.number < 0 || layers.contains(layer.number) || (layer.flags & ~DrawingLayer::kAllFlags) ||
            !(layer.lineWidth >= 0 && layer.lineWidth <= kMaxLineWidth))
            return QStringLiteral("the layer %1 cannot be stored").arg(layer.number);
        layers.insert(layer.number);
    }
    // Matches checkLayer in the reader: without a layer table the layer number is not looked up.
    const auto onLayer = [&](int number) { return content.layers.empty() || layers.contains(number); };
    if (!onLayer(content.current.layer) || int(content.current.lineStyle) < 0 ||
        int(content.current.lineStyle) >= kLineStyleCount)
        return QStringLiteral("the current layer or line type cannot be stored");
    // An infinite corner makes the difference infinite, and a NaN fails the comparison. The page
    // index is not tested here, since appendViewsAndGroups leaves out views whose page does not
    // exist.
    for (const auto& view : content.views)
        if (view.name.isEmpty() || !(view.min.x < view.max.x && view.min.y < view.max.y) ||
            !std::isfinite(view.max.x - view.min.x) || !std::isfinite(view.max.y - view.min.y))
            return QStringLiteral("the view \"%1\" cannot be stored").arg(view.name);
    for (const auto& group : content.groups)
        if (group.name.isEmpty())
            return QStringLiteral("a group without a name cannot be stored");
    std::unordered_set<ElementId> ids;
    for (const auto& page : content.pages) {
        if (auto problem = pageSizeProblem(page.width, page.height); !problem.isEmpty())
            return problem;
        for (const auto& e : page.elements) {
            if (auto problem = geometryProblem(e.geometry); !problem.isEmpty())
                return problem;
            const int style = int(e.style.lineStyle);
            // Id 0 is refused because the reader takes ids from 1 up. The set spans all pages, as
            // ids_ does in the reader.
            if (e.id == 0 || e.id >= content.nextId || !ids.insert(e.id).second || e.style.layer < 0 ||
                style < 0 || style >= kLineStyleCount || !onLayer(e.style.layer))
                return QStringLiteral("the element %1 cannot be stored").arg(e.id);
        }
    }
    return {};
}

// Anything the first versions cannot hold needs the tables of version 3.
int VersionFor(const DrawingContent& content) {
    // True for a drawing without variables as well. The old record holds only name and value, so
    // any other kind, a flag or a text needs the longer one.
    const bool plainVariables = std::all_of(content.variables.begin(), content.variables.end(), [](auto& v) {
        return v.kind == DrawingVariable::Real && v.flags == 0 && v.text.isEmpty();
    });
    const bool firstLineTypes = std::all_of(content.pages.begin(), content.pages.end(), [](auto& page) {
        return std::all_of(page.elements.begin(), page.elements.end(),
                           [](auto& e) { return int(e.style.lineStyle) < 4; });
    });
    const bool named = std::any_of(content.pages.begin(), content.pages.end(), [](auto& page) {
        return std::any_of(page.elements.begin(), page.elements.end(),
                           [](auto& e) { return !e.name.isEmpty(); });
    });
    // The tests run from the newest feature to the oldest, and the first match decides. The order
    // matters: a drawing with both names and views would lose its views if the name test came
    // first.
    if (!content.views.empty() || !content.groups.empty())
        return kGrbVersion;
    if (named)
        return kGrbVersionWithoutViews;
    if (!content.layers.empty() || !plainVariables || !firstLineTypes || content.current != ElementStyle{} ||
        !content.textFont.isEmpty())
        return kGrbVersionWithoutNames;
    return content.summary.empty() ? kGrbVersionWithoutSummary : kGrbVersionWithoutTables;
}

// A view of a page that is gone and a member that was deleted are not written.
void appendViewsAndGroups(std::string& out, const DrawingContent& content) {
    // The valid views are gathered before anything is written, because the count stands ahead of
    // the records and must equal their number.
    std::vector<const DrawingView*> views;
    for (const DrawingView& view : content.views)
        if (view.page >= 0 && view.page < int(content.pages.size()))
            views.push_back(&view);
    appendLine(out, {"views", num(std::int64_t(views.size()))});
    for (const DrawingView* v : views)
        appendLine(out, {"view", quoteGrbText(v->name), num(std::int64_t(v->page)), num(v->min.x),
                         num(v->min.y), num(v->max.x), num(v->max.y)});
    std::unordered_set<ElementId> elements;
    for (const auto& page : content.pages)
        for (const auto& e : page.elements)
            elements.insert(e.id);
    appendLine(out, {"groups", num(std::int64_t(content.groups.size()))});
    for (const DrawingGroup& group : content.groups) {
        std::vector<std::string> tokens;
        std::unordered_set<ElementId> written;
        // Keeps the first mention of each element that still exists, since the reader refuses
        // strangers and repeats. Members 7, 9, 7 with 9 deleted are written as a count of 1 and
        // the id 7. A group left without members is still written, with a count of 0.
        for (ElementId id : group.members)
            if (elements.contains(id) && written.insert(id).second)
                tokens.push_back(num(std::int64_t(id)));
        std::string line = "group " + quoteGrbText(group.name) + ' ' + num(std::int64_t(tokens.size()));
        for (const std::string& token : tokens)
            line += ' ' + token;
        out += line + '\n';
    }
}

QString openFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot open the drawing \"%1\". %2").arg(path, reason);
}

QString saveFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot save the drawing \"%1\": %2.").arg(path, reason);
}

// At most one byte over the limit: a device that never ends cannot fill memory. The buffer grows
// with what arrives (a file's own size first) instead of being the limit's size at once: a buffer
// that large is mapped and unmapped for every small drawing read, and thousands of thumbnails read
// on worker threads then stall every thread of the program on the memory map.
QByteArray readAtMost(QFile& file, qint64 limit) {
    constexpr qint64 kChunk = 64 * 1024;
    QByteArray data;
    // Asking for one byte more than the file's size lets an ordinary file arrive in a single read.
    qint64 want = file.isSequential() ? kChunk : std::max<qint64>(file.size(), 0) + 1;
    while (data.size() <= limit) {
        // The request never goes past limit + 1 bytes in total. With a limit of 100 and a file of
        // 250 bytes, 251 is clamped to 101; the loop then ends, and the caller sees from the 101
        // bytes that the file is too large.
        const QByteArray chunk = file.read(std::clamp<qint64>(want, 1, limit + 1 - data.size()));
        if (chunk.isEmpty())
            break;
        data += chunk;
        want = kChunk;
    }
    return data;
}

} // namespace

// Does not check the content; writeGrbFile runs contentProblem first, and another caller has to do
// the same if the text is to be read back. The version chosen at the top decides which sections
// and record forms appear.
QByteArray serializeGrb(const DrawingContent& content) {
    std::string out;
    appendLine(out, {kGrbMagic});
    const int version = VersionFor(content);
    appendLine(out, {"version", num(std::int64_t(version))});
    appendLine(out, {"next-id", num(std::int64_t(content.nextId))});
    if (version >= 2) {
        appendLine(out, {"summary", num(std::int64_t(content.summary.size()))});
        for (const auto& entry : content.summary)
            appendLine(out, {"info", quoteGrbText(entry.key), quoteGrbText(entry.value)});
    }
    if (version >= 3) {
        appendLine(out, {"layers", num(std::int64_t(content.layers.size()))});
        for (const auto& l : content.layers)
            appendLine(out, {"layer", num(std::int64_t(l.number)), quoteGrbText(l.name),
                             num(std::int64_t(l.colour)), num(std::int64_t(l.flags)), num(l.lineWidth)});
        const ElementStyle& c = content.current;
        appendLine(out, {"current", num(std::int64_t(c.layer)), num(std::int64_t(c.colour)),
                         num(std::int64_t(c.lineStyle)), quoteGrbText(content.textFont)});
    }
    appendLine(out, {"variables", num(std::int64_t(content.variables.size()))});
    for (const auto& v : content.variables) {
        // Six tokens from version 3 on and three before, the counts that readVariable expects.
        if (version >= 3)
            appendLine(out, {"variable", quoteGrbText(v.name), num(std::int64_t(v.kind)),
                             num(std::int64_t(v.flags)), num(v.value), quoteGrbText(v.text)});
        else
            appendLine(out, {"variable", quoteGrbText(v.name), num(v.value)});
    }
    appendLine(out, {"pages", num(std::int64_t(content.pages.size()))});
    for (const auto& page : content.pages) {
        appendLine(out, {"page", quoteGrbText(page.name), num(page.width), num(page.height),
                         num(std::int64_t(page.elements.size()))});
        for (const auto& e : page.elements)
            appendElement(out, e);
    }
    if (version >= 5)
        appendViewsAndGroups(out, content);
    // The closing line lets the reader tell a damaged file from one that was cut short.
    appendLine(out, {"end"});
    return QByteArray::fromStdString(out);
}

// The first problem ends the reading, so the result holds either a whole drawing or an error with
// its line, not a part of a drawing. Only GrbFailure is caught; other exceptions, such as a failed
// allocation, pass through to the caller.
GrbReadResult parseGrb(QByteArrayView data) {
    try {
        return {GrbReader(data).read(), {}};
    } catch (const GrbFailure& failure) {
        return {std::nullopt, {failure.error, failure.line, failure.message}};
    }
}

GrbReadResult readGrbFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, {GrbError::CannotOpen, 0, openFailure(path, file.errorString() + u'.')}};
    const QByteArray data = readAtMost(file, kMaxGrbFileSize);
    if (data.size() > kMaxGrbFileSize)
        return {
            std::nullopt,
            {GrbError::TooLarge, 0,
             openFailure(path, QStringLiteral("The file is larger than %1 MB.").arg(kMaxGrbFileSize >> 20))}};
    // A read that fails returns an empty array just as the end of the file does, so the error is
    // asked for here. Without this, a disk error would be reported as an incomplete drawing.
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, {GrbError::CannotOpen, 0, openFailure(path, file.errorString() + u'.')}};
    auto result = parseGrb(data);
    // Puts the path in front of the parser's message; the error code and the line stay as they
    // were.
    if (!result.status.ok())
        result.status.message = openFailure(path, result.status.message);
    return result;
}

GrbStatus writeGrbFile(const DrawingContent& content, const QString& path,
                       const std::function<bool()>& beforeCommit) {
    if (auto problem = contentProblem(content); !problem.isEmpty())
        return {GrbError::InvalidContent, 0, saveFailure(path, problem)};
    // The text is complete in memory before the file is opened, so nothing is left half built on
    // disk while it is made.
    const QByteArray data = serializeGrb(content);
    // QSaveFile writes to a temporary file and puts it in place of the target on commit. Until
    // then the earlier drawing stays as it was, whichever step fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {GrbError::CannotWrite, 0, saveFailure(path, file.errorString())};
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return {GrbError::CannotWrite, 0, saveFailure(path, file.errorString())};
    }
    // Called once the data is written but before the target is replaced, the last moment at which
    // the caller can stop the save by returning false.
    if (beforeCommit && !beforeCommit()) {
        file.cancelWriting();
        // After cancelWriting, commit discards the temporary file instead of replacing the target.
        file.commit();
        return {GrbError::CannotWrite, 0, saveFailure(path, QStringLiteral("the save was interrupted"))};
    }
    // Buffered data is flushed here, so a full disk may show up only now and the result has to be
    // checked.
    if (!file.commit())
        return {GrbError::CannotWrite, 0, saveFailure(path, file.errorString())};
    return {};
}

bool isGrbFileReadOnly(const QString& path) {
    const QFileInfo info(path);
    // A path without a file does not count as read-only. The folder must be writable too, because
    // saving creates a new file beside the old one and renames it.
    return info.exists() && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable());
}
