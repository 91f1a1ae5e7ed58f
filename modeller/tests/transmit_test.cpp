/*
 * Bodies are written to a part file with PK_PART_transmit, read back with PK_PART_receive and
 * compared. The files live in the map memory_frustrum::files(), which tests also read, overwrite
 * and check for leftovers. The usual path is some_bodies(), transmit(), receive(), with pictures()
 * turning bodies into values that can be compared without their tags. The damage tests take a
 * written text, change or cut it, put it back under the same key and expect receive() to refuse
 * it.
 */
#include "session_fixture.h"

#include <string>

namespace {

using test_bodies::check;
using test_bodies::take;

constexpr const char* key = "/tmp/parts/IGES_import_1.xmt_txt";

class ModellerTransmit : public ModellerTest {
protected:
    // The result goes to check(), so tests that expect an error call PK_PART_transmit themselves.
    static void transmit(const std::vector<PK_BODY_t>& bodies, const char* file_key = key) {
        PK_PART_transmit_o_t options;
        check(PK_PART_transmit(static_cast<int>(bodies.size()), bodies.data(), file_key, &options));
    }

    // The error is returned unchecked, so that refusals can be compared by the caller. The
    // vector's old contents are replaced on failure too.
    static PK_ERROR_code_t receive(std::vector<PK_BODY_t>* bodies, const char* file_key = key) {
        PK_PART_receive_o_t options;
        // If a failed call leaves its outputs untouched, take() gets a count of -1 and a null
        // array.
        int n = -1;
        PK_PART_t* parts = nullptr;
        const PK_ERROR_code_t error = PK_PART_receive(file_key, &options, &n, &parts);
        *bodies = take(n, parts);
        return error;
    }

    // A block with colours on its faces and itself, a sheet with a coloured face, a wire with coloured
    // edges and a minimum body.
    static std::vector<PK_BODY_t> some_bodies() {
        const PK_BODY_t block = test_bodies::block(0.1, 0.2, 0.3, {{0.01, -0.02, 0.5}});
        test_bodies::colour_all(block, {1, 0, 0});
        test_bodies::set_colour(block, {0.25, 0.5, 0.75});
        const PK_BODY_t sheet = test_bodies::sheet(0.4, 0.125);
        test_bodies::colour_all(sheet, {0, 1, 0});
        const PK_BODY_t wire = test_bodies::wire();
        test_bodies::colour_all(wire, {0, 0, 1});
        // The order matters, because expect_same() pairs bodies by index.
        return {block, sheet, wire, test_bodies::minimum_body({{1, 2, 3}})};
    }

    static std::vector<test_bodies::Picture> pictures(const std::vector<PK_BODY_t>& bodies) {
        std::vector<test_bodies::Picture> all;
        for (PK_BODY_t body : bodies)
            all.push_back(test_bodies::picture(body));
        return all;
    }

    // A fatal assertion returns from this helper only, so the calling test goes on. It still keeps
    // the loop from indexing past the end of b.
    static void expect_same(const std::vector<test_bodies::Picture>& a,
                            const std::vector<test_bodies::Picture>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(test_bodies::same(a[i], b[i])) << "body " << i;
    }

    // The text includes the frustrum's header. at() throws if nothing was written under the key,
    // which fails the test.
    static std::string written() { return memory_frustrum::files().at(key); }
};

TEST_F(ModellerTransmit, ReceivedInAFreshSessionGivesTheSameBodiesAndColours) {
    // Pictures are taken now because the tags belong to the session that is about to stop. The two
    // calls of some_bodies() make separate sets, so the test also relies on them being built alike
    // each time.
    const auto before = pictures(some_bodies());
    transmit(some_bodies());
    memory_frustrum::stop_session();
    memory_frustrum::start_session();

    std::vector<PK_BODY_t> received;
    check(receive(&received));
    expect_same(pictures(received), before);
}

TEST_F(ModellerTransmit, ReceivedTwiceInOneSessionGivesTwoSetsOfBodies) {
    transmit(some_bodies());
    std::vector<PK_BODY_t> first, second;
    check(receive(&first));
    check(receive(&second));
    expect_same(pictures(first), pictures(second));
    // Different tags at the same index show that the second receive made new bodies and did not
    // hand back the first ones.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NE(first[i], second[i]);
}

TEST_F(ModellerTransmit, RoundTripIsStable) {
    transmit(some_bodies());
    // A copy is needed, as the second transmit overwrites the same key. The comparison is of the
    // whole text, character by character.
    const std::string once = written();
    std::vector<PK_BODY_t> received;
    check(receive(&received));
    transmit(received);
    EXPECT_EQ(written(), once);
}

TEST_F(ModellerTransmit, GeometryKeepsItsExactPosition) {
    // 1/3 and 2/7 have no finite binary or decimal form, so a file with too few digits shows up:
    // 0.333333 is off by about 3e-7, far above the 1e-15 allowed.
    const PK_BODY_t block = test_bodies::block(0.1, 0.2, 0.3, {{1.0 / 3, 2.0 / 7, -0.1}});
    const auto before = test_bodies::picture(block);
    transmit({block});
    std::vector<PK_BODY_t> received;
    check(receive(&received));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(test_bodies::same(test_bodies::picture(received[0]), before, 1e-15));
}

TEST_F(ModellerTransmit, APartWithoutBodiesIsAValidFile) {
    transmit({});
    EXPECT_TRUE(written().starts_with(memory_frustrum::header(key)));
    // The vector starts with one element, so finding it empty proves that receive() replaced its
    // contents.
    std::vector<PK_BODY_t> received{1};
    EXPECT_EQ(receive(&received), PK_ERROR_no_errors);
    EXPECT_TRUE(received.empty());
}

TEST_F(ModellerTransmit, OnlyBodiesAreTransmitted) {
    PK_POINT_t point = PK_ENTITY_null;
    const PK_POINT_sf_t sf{{{0, 0, 0}}};
    check(PK_POINT_create(&sf, &point));
    PK_PART_transmit_o_t options;
    // The point is refused for its class. The next call passes no parts at all, so there only the
    // format can be the cause.
    EXPECT_EQ(PK_PART_transmit(1, &point, key, &options), PK_ERROR_wrong_class);
    options.transmit_format = 1;
    EXPECT_EQ(PK_PART_transmit(0, nullptr, key, &options), PK_ERROR_unsupported_format);
    EXPECT_TRUE(memory_frustrum::files().empty());
}

TEST_F(ModellerTransmit, AFailedWriteLeavesNoFile) {
    // The limit is set before the call, so the error has to come up from the writing itself, and
    // the empty map shows that no partial file is kept.
    memory_frustrum::fail_writes_after(300);
    PK_PART_transmit_o_t options;
    const auto bodies = some_bodies();
    EXPECT_EQ(PK_PART_transmit(static_cast<int>(bodies.size()), bodies.data(), key, &options),
              PK_ERROR_file_write_failed);
    EXPECT_TRUE(memory_frustrum::files().empty());
}

TEST_F(ModellerTransmit, AMissingFileIsRefused) {
    std::vector<PK_BODY_t> received;
    EXPECT_EQ(receive(&received), PK_ERROR_cant_open_file);
}

// Damaged files: each is refused with its error, and nothing is made in the session.
class DamagedTransmitFile : public ModellerTransmit {
protected:
    // The text goes straight into the map, without passing through a transmit. next_tag() creates
    // a point and gives its tag: if the first probe gets 40, the second must get 41, and an entity
    // made by the receive in between would push it further.
    void expect_refused(const std::string& body_text, PK_ERROR_code_t error, const std::string& what) {
        memory_frustrum::files()[key] = body_text;
        const PK_ENTITY_t next = next_tag();
        std::vector<PK_BODY_t> received;
        EXPECT_EQ(receive(&received), error) << what;
        EXPECT_TRUE(received.empty()) << what;
        EXPECT_EQ(next_tag(), next + 1) << what; // only the probe point of next_tag() itself
    }

    // The written file without the frustrum's header, which the read skips.
    std::string body_text() {
        transmit(some_bodies());
        const std::string file = written();
        // 16 is the length of the marker with its newline, so the text starts on the line after
        // the header.
        return file.substr(file.find("**END_OF_HEADER\n") + 16);
    }
};

TEST_F(DamagedTransmitFile, FilesNotOursAreRefused) {
    // An unknown first line means the file is not ours, and a higher version number has its own
    // error. Once the first line is accepted, bad content is corrupt: a version that is no number,
    // a count beyond 32 bits, text after end_transmit, or "hello" where BRep text belongs.
    const struct {
        const char* text;
        PK_ERROR_code_t error;
    } cases[] = {
        {"", PK_ERROR_not_a_transmit_file},
        {"ISO-10303-21;\nHEADER;\n", PK_ERROR_not_a_transmit_file},
        {"                                                                        S      1\n",
         PK_ERROR_not_a_transmit_file},
        {"OSTREL_PK_TRANSMIT 2\nparts 0\nend_transmit\n", PK_ERROR_file_version_too_new},
        {"OSTREL_PK_TRANSMIT x\nparts 0\nend_transmit\n", PK_ERROR_transmit_file_corrupt},
        {"OSTREL_PK_TRANSMIT 1\nparts 99999999999\nend_transmit\n", PK_ERROR_transmit_file_corrupt},
        {"OSTREL_PK_TRANSMIT 1\nparts 0\nend_transmit\nmore\n", PK_ERROR_transmit_file_corrupt},
        {"OSTREL_PK_TRANSMIT 1\nparts 1\nbody\nattribs 0\nbrep 5 0\nhello\nend_body\nend_transmit\n",
         PK_ERROR_transmit_file_corrupt},
    };
    for (const auto& c : cases)
        expect_refused(c.text, c.error, c.text);
}

TEST_F(DamagedTransmitFile, FilesCutShortAreRefused) {
    const std::string whole = body_text();
    // Cuts at every line end and through the middle of lines, the BRep text included.
    std::vector<size_t> cuts;
    // The text must end in a newline. The loop stops at that last one, because a cut after it
    // would give the whole file.
    for (size_t pos = whole.find('\n'); pos + 1 < whole.size(); pos = whole.find('\n', pos + 1))
        cuts.push_back(pos + 1);
    // A text of 4000 characters is cut at 1, 101, 201 and so on. It needs at least 40 characters,
    // or the step would be zero.
    for (size_t cut = 1; cut < whole.size(); cut += whole.size() / 40)
        cuts.push_back(cut);
    size_t checked = 0;
    for (size_t cut : cuts) {
        const std::string head = whole.substr(0, cut);
        // Blank or very short heads are left out: an empty text, for one, is refused as not a
        // transmit file and not as truncated.
        if (head.find_first_not_of(" \n") == std::string::npos || cut < 4)
            continue;
        expect_refused(head, PK_ERROR_transmit_file_truncated, "cut at " + std::to_string(cut));
        if (++checked > 120) // beyond this the cuts say nothing new
            break;
    }
}

TEST_F(DamagedTransmitFile, ChangedBytesAreRefused) {
    const std::string whole = body_text();
    // Changing "Surfaces 6" to "Surfaces 5" keeps the length of the text, so the damage can only
    // be noticed by reading the BRep itself.
    const struct {
        std::string from, to;
        PK_ERROR_code_t error;
    } cases[] = {
        {"SDL/TYSA_COLOUR", "SDL/TYSA_COLOUX", PK_ERROR_transmit_file_corrupt}, // unknown definition
        {"attrib 5004 1 SDL/TYSA_COLOUR 1 3", "attrib 5004 99 SDL/TYSA_COLOUR 1 3",
         PK_ERROR_transmit_file_corrupt}, // owner not in the body
        {"attrib 5004 1 SDL/TYSA_COLOUR 1 3 1", "attrib 5004 1 SDL/TYSA_COLOUR 1 2 1",
         PK_ERROR_transmit_file_corrupt},                             // field size
        {"Surfaces 6", "Surfaces 5", PK_ERROR_transmit_file_corrupt}, // inside the BRep text
        {"end_body", "end_bodx", PK_ERROR_transmit_file_corrupt},
    };
    for (const auto& c : cases) {
        // Each case starts from the undamaged text, so changes do not add up.
        std::string damaged = whole;
        const size_t at = damaged.find(c.from);
        // Without this, a change in the file format could leave a case that damages nothing.
        ASSERT_NE(at, std::string::npos) << c.from;
        damaged.replace(at, c.from.size(), c.to);
        expect_refused(damaged, c.error, c.from);
    }
}

TEST_F(ModellerTransmit, InjectedErrorWritesNothing) {
    // The count of 1 makes one call fail. The same transmit without parts then succeeds and leaves
    // one file, so the injection is used up.
    PK_TEST_inject_error("PK_PART_transmit", PK_ERROR_file_write_failed, 1);
    PK_PART_transmit_o_t options;
    EXPECT_EQ(PK_PART_transmit(0, nullptr, key, &options), PK_ERROR_file_write_failed);
    EXPECT_TRUE(memory_frustrum::files().empty());
    transmit({});
    EXPECT_EQ(memory_frustrum::files().size(), 1u);
}

} // namespace
