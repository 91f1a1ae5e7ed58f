/*
 * Checks the entity store and the entity classes that read and write parameter records. Entities
 * are made by type number; the record tests feed them text through Parse, and Written returns the
 * text an entity produces. Tokens and SameToken then compare parameter by parameter, so line cuts
 * and number formats don't matter. The store is shared by the whole process, so the fixture
 * empties it around each of its tests, and a test calls EnsureEntityStore before it relies on the
 * default view.
 */
#include "entities/all.h"
#include "iges_lines.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace iges;

class EntityTest : public ::testing::Test {
protected:
    // Clears what a test outside this fixture may have left. GetEntityCount counts directory
    // lines, two per entity, and the store is then without even its default view, so numbering
    // starts at 1 again.
    void SetUp() override { DeleteAllEntities(GetEntityCount()); }
    void TearDown() override { DeleteAllEntities(GetEntityCount()); }

    // Reads a record, given as P-line data, into the entity.
    static int Parse(cIGES000& e, const std::string& record) {
        // The first line is copied out and taken from the reader before the stream gets it, so a
        // longer record goes on with its second line. A result of 1 means the parameters were
        // read.
        const std::string bytes = PLines(record, e.deNumber);
        IgesLineReader reader(bytes);
        ParamStream s;
        s.SetFile(&reader);
        std::string first(reader.Peek());
        reader.Take();
        s.ReadParameterLine(first);
        return e.ReadParameters(s);
    }

    // A record's text cut at its commas into lines of at most 64 columns.
    static std::string PLines(const std::string& record, int de) {
        std::string out;
        std::size_t start = 0;
        int seq = 1;
        while (start < record.size()) {
            // The comma found may be the character at start + 60 itself, so a piece holds at most
            // 61 characters and fits the 64 columns. With no comma past start the cut falls at 60,
            // which keeps the loop moving.
            std::size_t end = std::min(record.size(), start + 60);
            if (end < record.size()) {
                std::size_t comma = record.rfind(',', end);
                end = comma != std::string::npos && comma > start ? comma + 1 : end;
            }
            std::string data = record.substr(start, end - start);
            data.resize(64, ' ');
            char tail[24];
            std::snprintf(tail, sizeof tail, " %7dP%7d\n", de, seq++);
            out += data + tail;
            start = end;
        }
        return out;
    }

    static std::string Written(cIGES000& e) {
        ParamStream s;
        s.Reset();
        // The type goes first so that the text is laid out like the records given to Parse.
        s.WriteInt(e.type);
        e.AppendParameters(s);
        s.EndRecord();
        return s.Record();
    }
};

// Tokens of a record outside its strings; numbers compare by value.
std::vector<std::string> Tokens(const std::string& record) {
    std::vector<std::string> tokens;
    std::string token;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        // An H after nothing but digits starts a counted string, whose commas and semicolons must
        // not split it. In 5HA;B;C,3; the token is 5 at the H, the next six characters make it
        // 5HA;B;C, and the loop goes on at the comma.
        if (c == 'H' && !token.empty() && token.find_first_not_of("0123456789") == std::string::npos) {
            const std::size_t n = std::stoul(token);
            token += record.substr(i, n + 1);
            i += n;
        } else if (c == ',' || c == ';') {
            tokens.push_back(token);
            token.clear();
            if (c == ';')
                break;
        } else
            token += c;
    }
    return tokens;
}

bool SameToken(std::string a, std::string b) {
    for (std::string* t : {&a, &b}) {
        if (*t == "0H") // the empty string, written as an empty parameter
            t->clear();
        // strtod doesn't read a D exponent, so 1.D2 has to become 1.e2 to count as 100.
        for (char& c : *t)
            if (c == 'D' || c == 'd')
                c = 'e';
    }
    if (a == b)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    // Both texts must be numbers to their last character. Empty ones are ruled out because strtod
    // turns them into 0 with nothing left over, which would make an empty parameter equal to 0.
    return *endA == 0 && *endB == 0 && !a.empty() && !b.empty() &&
           std::abs(x - y) <= 1e-9 * (1 + std::abs(x));
}

// Each value brings its own leading comma, so the text can follow a record's head directly:
// Reals(2) gives ,0.250000,1.250000.
std::string Reals(int n, double start = 0.25) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "," + std::to_string(start + i);
    return text;
}

TEST_F(EntityTest, StoreNumbersEntitiesByTheirFirstDirectoryLine) {
    EXPECT_EQ(GetEntityCount(), 0);
    EnsureEntityStore();
    EXPECT_EQ(GetDefaultViewDe(), 1);
    ASSERT_NE(GetEntity(1), nullptr);
    EXPECT_EQ(GetEntity(1)->GetType(), 410);
    EXPECT_EQ(GetEntity(1)->entityUse, 1);
    std::vector<int32_t> des;
    for (int32_t type : {110, 100, 124})
        des.push_back(NewEntityByType(type)->deNumber);
    EXPECT_EQ(des, (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(GetEntityCount(), 8);
    EXPECT_EQ(GetEntity(2), nullptr);
    EXPECT_EQ(GetEntity(9), nullptr);
    EXPECT_EQ(GetEntity(0), nullptr);
    EXPECT_EQ(GetEntity(-1), nullptr);
    EXPECT_EQ(GetEntity(5)->GetType(), 100);

    DeleteAllEntities(GetEntityCount());
    EXPECT_EQ(GetEntityCount(), 0);
    EXPECT_EQ(GetDefaultViewDe(), 0);
    EXPECT_EQ(GetEntity(1), nullptr);
}

TEST(EntityStoreExit, AProcessMayEndWithEntitiesInTheStore) {
    // The block runs in a child process, so its entities don't reach other tests. std::exit
    // destroys static objects, so the child must get through that with a filled member list and
    // spline still in the store.
    EXPECT_EXIT(
        {
            DeleteAllEntities(GetEntityCount());
            EnsureEntityStore();
            static_cast<cIGES102*>(NewEntityByType(102))->AddMember(1);
            static_cast<cIGES126*>(NewEntityByType(126))->AddPole(1, 2, 3, 1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EntityTest, FactoriesMakeTheClassOfTheirType) {
    EnsureEntityStore();
    for (int32_t type : KnownEntityTypes()) {
        // NewEntityByType gives null for 308 and 408, while CreateEntityByType makes an entity for
        // every known type and returns its number. For the unknown 406 the latter still makes one,
        // of type 0.
        const bool readOnly = type == 308 || type == 408;
        cIGES000* made = NewEntityByType(type);
        EXPECT_EQ(made == nullptr, readOnly) << type;
        if (made)
            EXPECT_EQ(made->GetType(), type);
        const int32_t de = CreateEntityByType(type);
        EXPECT_EQ(GetEntity(de)->GetType(), type);
    }
    EXPECT_EQ(KnownEntityTypes().size(), 45u);
    EXPECT_EQ(NewEntityByType(406), nullptr);
    EXPECT_EQ(GetEntity(CreateEntityByType(406))->GetType(), 0);
}

TEST_F(EntityTest, BareEntitySkipsTheRecordOfAnUnknownType) {
    EnsureEntityStore();
    cIGES000* bare = GetEntity(CreateEntityByType(406));
    // Both semicolons lie within the string's five characters and don't end the record. A bare
    // entity answers 0 even to a well-formed record.
    EXPECT_EQ(Parse(*bare, "406,2,5HA;B;C,3;"), 0);
}

TEST_F(EntityTest, DirectoryLinesFillTheirFieldsAndBlankFieldsKeepDefaults) {
    EnsureEntityStore();
    cIGES000* e = GetEntity(CreateEntityByType(123));
    // Fields are 8 columns wide. The ninth, the status, is blank here, so the switch and use that
    // type 123 starts with stay in force.
    e->ReadDirectoryLine1("     123       5       0       1       3       0       9       0        D      3");
    e->ReadDirectoryLine2("     123       2      -7       1       4               0 LABEL1       12D      4");
    EXPECT_EQ(e->structure, 0);
    EXPECT_EQ(e->lineFont, 1);
    EXPECT_EQ(e->level, 3);
    EXPECT_EQ(e->transformMatrix, 9);
    EXPECT_EQ(e->subordinateSwitch, 1); // blank status keeps the class defaults
    EXPECT_EQ(e->entityUse, 2);
    EXPECT_EQ(e->lineWeight, 2);
    EXPECT_EQ(e->color, -7);
    EXPECT_EQ(e->form, 4);
    EXPECT_EQ(std::string(e->label.begin(), e->label.end()), " LABEL1 ");
    EXPECT_EQ(e->subscript, 12);

    // The status packs four two-digit numbers, 01020304; the 0 before it belongs to the eighth
    // field.
    e->ReadDirectoryLine1("     123       5       0       1       3       0       9       001020304D      3");
    EXPECT_EQ(e->blankStatus, 1);
    EXPECT_EQ(e->subordinateSwitch, 2);
    EXPECT_EQ(e->entityUse, 3);
    EXPECT_EQ(e->hierarchy, 4);
}

// One record per entity type: read, then written again, it keeps every parameter in order.
TEST_F(EntityTest, EveryTypeWritesBackWhatItRead) {
    struct Row {
        int32_t type;
        int32_t form;
        std::string record;
    };
    // Rows follow the order of KnownEntityTypes, with rows of one type side by side. Counts must
    // agree with the values after them: in the first 126 row the leading 1 and 1 call for 4 knots,
    // 2 weights and 6 coordinates.
    const std::vector<Row> rows = {
        {100, 0, "100,0.5,1.,2.,3.,2.,1.,2.;"},
        {102, 0, "102,3,5,7,9;"},
        {104, 1, "104,1.,0.,1.,0.,0.,-4.,0.,2.,0.,0.,2.;"},
        {106, 1, "106,1,3,0.5,1.,2.,3.,4.,5.,6.;"},
        {106, 12, "106,2,2,1.,2.,3.,4.,5.,6.;"},
        {106, 13, "106,3,1" + Reals(6) + ";"},
        {108, 0, "108,0.,0.,1.,5.,0,1.,2.,3.,10.;"},
        {110, 0, "110,0.,0.,0.,1.,2.,3.;"},
        {112, 0, "112,3,1,3,1,0.,1." + Reals(12) + Reals(12, 7) + ";"},
        {114, 0, "114,3,1,1,1,0.,1.,0.,1." + Reals(48 * 4) + ";"},
        {116, 0, "116,1.,2.,3.,0;"},
        {118, 0, "118,3,5,0,1;"},
        {120, 0, "120,3,5,0.,6.2831853;"},
        {122, 0, "122,3,0.,0.,10.;"},
        {123, 0, "123,0.,0.,1.;"},
        {124, 0, "124,1.,0.,0.,5.,0.,1.,0.,6.,0.,0.,1.,7.;"},
        {126, 0, "126,1,1,0,1,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,1.,1.,0.,1.,0.,0.,1.;"},
        {126, 0, "126,1,1,0,0,0,0,0.,0.,1.,1.,0.5,2.,0.,0.,0.,1.,1.,1.,0.,1.,0.,0.,1.;"},
        {128, 0, "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1." + Reals(12) + ",0.,1.,0.,1.;"},
        {141, 0, "141,1,1,3,2,5,1,1,7,9,2,0;"},
        {142, 0, "142,1,3,5,7,2;"},
        {143, 0, "143,1,3,2,5,7;"},
        {144, 0, "144,3,1,2,5,7,9;"},
        {150, 0, "150" + Reals(12) + ";"},
        {152, 0, "152" + Reals(13) + ";"},
        {154, 0, "154" + Reals(8) + ";"},
        {156, 0, "156" + Reals(9) + ";"},
        {158, 0, "158" + Reals(4) + ";"},
        {160, 0, "160" + Reals(8) + ";"},
        {162, 0, "162,3" + Reals(7) + ";"},
        {164, 0, "164,3" + Reals(4) + ";"},
        {168, 0, "168" + Reals(12) + ";"},
        {184, 0, "184,2,3,5,7,0;"},
        {186, 0, "186,3,1,1,5,0;"},
        {190, 0, "190,3,5;"},
        {190, 1, "190,3,5,7;"},
        {192, 1, "192,3,5,2.5,7;"},
        {194, 0, "194,3,5,2.5,0.5;"},
        {196, 1, "196,3,2.,5,7;"},
        {198, 0, "198,3,5,10.,2.;"},
        {308, 0, "308,0,4HNAME,2,3,5;"},
        {314, 0, "314,10.,20.,30.,0H;"},
        {408, 0, "408,3,1.,2.,3.,1.;"},
        {410, 0, "410,1,1.,0,0,0,0,0,0;"},
        {502, 1, "502,2,0.,0.,0.,1.,1.,1.;"},
        {504, 1, "504,1,3,5,1,5,2;"},
        {508, 1, "508,2,0,3,1,1,1,0,5,1,3,2,0,0;"},
        {510, 1, "510,3,2,1,5,7;"},
        {514, 1, "514,2,3,1,5,0;"},
    };
    EnsureEntityStore();
    std::vector<int32_t> covered;
    for (const Row& row : rows) {
        cIGES000* e = GetEntity(CreateEntityByType(row.type));
        // The form must be set before reading, since Parse handles no directory line and some
        // layouts depend on it: 190 has a third pointer in form 1.
        e->form = row.form;
        ASSERT_EQ(Parse(*e, row.record), 1) << row.record;
        const std::string written = Written(*e);
        const std::vector<std::string> expected = Tokens(row.record);
        const std::vector<std::string> actual = Tokens(written);
        ASSERT_EQ(actual.size(), expected.size()) << row.record << "\n" << written;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(SameToken(expected[i], actual[i]))
                << row.type << " parameter " << i << ": " << expected[i] << " vs " << actual[i];
        // Neighbouring rows of one type count once, so a known type without a row, or a row out of
        // order, fails the last check.
        if (covered.empty() || covered.back() != row.type)
            covered.push_back(row.type);
    }
    EXPECT_EQ(covered, KnownEntityTypes());
}

TEST_F(EntityTest, ListFieldsAndAccessors) {
    EnsureEntityStore();
    // This matrix turns by 90 degrees about z and then shifts x by 10: (x, y, z) goes to (10 - y,
    // x, z).
    auto* matrix = static_cast<cIGES124*>(NewEntityByType(124));
    matrix->R11 = 0;
    matrix->R12 = -1;
    matrix->R21 = 1;
    matrix->R22 = 0;
    matrix->T1 = 10;
    auto* arc = static_cast<cIGES100*>(NewEntityByType(100));
    arc->X1 = 1;
    arc->Y1 = 1;
    arc->X2 = 4;
    arc->Y2 = 5;
    arc->ZT = 2;
    EXPECT_DOUBLE_EQ(arc->GetRadius(), 5);
    EXPECT_EQ(arc->GetStart(), (IgesPoint{4, 5, 2}));
    EXPECT_EQ(arc->GetNormal(), (IgesPoint{0, 0, 1}));
    EXPECT_EQ(arc->GetXAxis(), (IgesPoint{5, 0, 0}));
    // The start (4, 5, 2) now becomes (5, 4, 2) and the centre (1, 1, 2) becomes (9, 1, 2). The x
    // axis is a direction, so the shift doesn't touch it; its length is the radius without a
    // matrix and 1 with one.
    arc->transformMatrix = matrix->deNumber;
    EXPECT_EQ(arc->GetStart(), (IgesPoint{5, 4, 2}));
    EXPECT_EQ(arc->GetCentre(), (IgesPoint{9, 1, 2}));
    EXPECT_EQ(arc->GetXAxis(), (IgesPoint{0, 1, 0}));

    auto* line = static_cast<cIGES110*>(NewEntityByType(110));
    auto* composite = static_cast<cIGES102*>(NewEntityByType(102));
    composite->AddMember(line->deNumber);
    composite->AddMember(999); // names no entity
    EXPECT_EQ(AggrInts(composite->members), (std::vector<int32_t>{line->deNumber}));
    EXPECT_EQ(line->subordinateSwitch, 1);

    // A polynomial curve writes its weights as 1 wherever the record is cut.
    auto* spline = static_cast<cIGES126*>(NewEntityByType(126));
    spline->PROP3 = 1;
    spline->AddKnot(0.0, 4);
    spline->AddKnot(1.0, 4);
    for (int i = 0; i < 4; ++i)
        spline->AddPole(i, 2.0 * i, 0.0, 0.5);
    const std::vector<std::string> tokens = Tokens(Written(*spline));
    // One type, 6 counts and flags, 8 knots, 4 weights, 12 coordinates and 5 closing values. The
    // weights start at 1 + 6 + 8 = 15 and come out as 1 although AddPole got 0.5, because PROP3 is
    // 1.
    ASSERT_EQ(tokens.size(), 1u + 6 + 8 + 4 + 12 + 5);
    EXPECT_EQ(tokens[1], "3");
    for (int i = 15; i < 19; ++i)
        EXPECT_EQ(tokens[i], "1");

    auto* trimmed = static_cast<cIGES144*>(NewEntityByType(144));
    trimmed->PTS = 3;
    EXPECT_EQ(trimmed->AddInnerBoundary(9), 0);
    EXPECT_EQ(trimmed->AddInnerBoundary(11), 1);
    EXPECT_EQ(Tokens(Written(*trimmed)), (std::vector<std::string>{"144", "3", "0", "2", "0", "9", "11"}));

    auto* solid = static_cast<cIGES186*>(NewEntityByType(186));
    EXPECT_EQ(Tokens(Written(*solid)), (std::vector<std::string>{"186", "0", "1", "0"}));
    // The first shell fills the main slot, so the closing count of further shells stays 0.
    solid->AddShell(5, 1);
    EXPECT_EQ(Tokens(Written(*solid)), (std::vector<std::string>{"186", "5", "1", "0"}));

    auto* vertices = static_cast<cIGES502*>(NewEntityByType(502));
    EXPECT_EQ(vertices->AddVertex(1, 2, 3), 1);
    EXPECT_EQ(vertices->AddVertex(4, 5, 6), 2);
    auto* edges = static_cast<cIGES504*>(NewEntityByType(504));
    // AddVertex and AddEdge number from 1, and 0 from AddEdge is a refusal that uses up no number.
    // AddEdgeUse, AddLoop and AddFace below number from 0, so there 0 is a success.
    EXPECT_EQ(edges->AddEdge(0, 1, 1, 1, 2), 0);
    EXPECT_EQ(edges->AddEdge(line->deNumber, vertices->deNumber, 1, vertices->deNumber, 2), 1);
    auto* loop = static_cast<cIGES508*>(NewEntityByType(508));
    AggrHandle curves = CreateAggr();
    // A parameter curve takes two entries, a flag and the curve's number, so this pair is written
    // as count 1, then 0 and 31. Handle 0 is written as count 0.
    AppendToAggr(curves, aggr_code::kShort, 0);
    AppendToAggr(curves, aggr_code::kInt, 31);
    EXPECT_EQ(loop->AddEdgeUse(edges->deNumber, 1, 1, curves), 0);
    EXPECT_EQ(loop->AddEdgeUse(edges->deNumber, 1, 0, 0), 1);
    EXPECT_EQ(Tokens(Written(*loop)),
              (std::vector<std::string>{"508", "2", "0", std::to_string(edges->deNumber), "1", "1", "1", "0",
                                        "31", "0", std::to_string(edges->deNumber), "1", "0", "0"}));
    auto* face = static_cast<cIGES510*>(NewEntityByType(510));
    EXPECT_EQ(face->AddLoop(loop->deNumber), 0);
    auto* shell = static_cast<cIGES514*>(NewEntityByType(514));
    EXPECT_EQ(shell->AddFace(face->deNumber, 1), 0);
    EXPECT_EQ(shell->AddFace(0, 1), 1);
    EXPECT_EQ(shell->faces.Count(), 2);

    auto* copious = static_cast<cIGES106*>(NewEntityByType(106));
    // With IP 1 the list holds x, y pairs and ZT supplies the z, so 4 numbers make 2 points and
    // one segment.
    copious->IP = 1;
    copious->ZT = 7;
    for (double v : {1.0, 2.0, 3.0, 4.0})
        AppendToAggr(copious->coordinates, aggr_code::kReal, v);
    IgesPoint a, b;
    EXPECT_EQ(copious->GetPointCount(), 2);
    ASSERT_TRUE(copious->GetSegment(0, a, &b));
    EXPECT_EQ(a, (IgesPoint{1, 2, 7}));
    EXPECT_EQ(b, (IgesPoint{3, 4, 7}));
    EXPECT_FALSE(copious->GetSegment(1, a, &b));
}

TEST_F(EntityTest, CountsPastTheRecordFailQuickly) {
    EnsureEntityStore();
    // Each record announces far more values than it holds, and reading must give up when the text
    // runs out instead of working through the count. In the 114 row the two counts alone multiply
    // to 4e18. No time limit is checked; slowness would show as a test that hangs.
    const std::pair<int32_t, std::string> rows[] = {
        {126, "126,1000000000,3,0,0,0,0,0.,1.;"},
        {128, "128,2000000000,2000000000,3,3,0,0,0,0,0,1.;"},
        {102, "102,1000000000,3;"},
        {114, "114,3,1,2000000000,2000000000,0.;"},
        {508, "508,1000000000,0,3,1,1,0;"},
        {141, "141,1,1,3,1000000000,5,1,2000000000,7;"},
    };
    for (const auto& [type, record] : rows) {
        cIGES000* e = GetEntity(CreateEntityByType(type));
        EXPECT_EQ(Parse(*e, record), 0) << record;
    }
}

} // namespace
