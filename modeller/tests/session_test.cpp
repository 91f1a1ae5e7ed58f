/*
 * These tests cover the life of a session: what calls answer without one, what a start resets, and
 * how injected errors behave. The stopped cases use plain tests and rely on no session running,
 * while the others get a running one from the fixture. A test that stops its session starts
 * another, which the fixture then stops.
 */
#include "session_fixture.h"

namespace {

using test_bodies::check;

TEST(StoppedModeller, CallsAnswerNotStarted) {
    const PK_POINT_sf_t origin{{{0, 0, 0}}};
    PK_POINT_t point = PK_ENTITY_null;
    EXPECT_EQ(PK_POINT_create(&origin, &point), PK_ERROR_not_started);
    PK_BODY_t body = PK_ENTITY_null;
    // `point` is still null here, yet the answer is about the missing session and not about the
    // argument.
    EXPECT_EQ(PK_POINT_make_minimum_body(point, &body), PK_ERROR_not_started);
    PK_ATTDEF_t attdef = PK_ENTITY_null;
    EXPECT_EQ(PK_ATTDEF_find(PK_ATTDEF_colour_name, &attdef), PK_ERROR_not_started);
    EXPECT_EQ(PK_SESSION_stop(), PK_ERROR_not_started);
}

TEST(StoppedModeller, IncompleteFrustrumIsRefused) {
    PK_SESSION_frustrum_t frustrum; // every call-back null
    EXPECT_EQ(PK_SESSION_register_frustrum(&frustrum), PK_ERROR_bad_value);
    EXPECT_EQ(PK_SESSION_register_frustrum(nullptr), PK_ERROR_bad_value);
}

TEST(StoppedModeller, FailingStartOfTheFrustrumFailsTheSession) {
    memory_frustrum::fail_start(true);
    EXPECT_THROW(memory_frustrum::start_session(), std::runtime_error);
    // The fixture does not reset this switch, so leaving it set would make every later start
    // throw. The expectation above does not end the test when it fails, so this line is still
    // reached.
    memory_frustrum::fail_start(false);
    // A start that failed must leave nothing running.
    EXPECT_EQ(PK_SESSION_stop(), PK_ERROR_not_started);
}

using ModellerSession = ModellerTest;

TEST_F(ModellerSession, StartsOnceAndKeepsItsFrustrumWhileRunning) {
    PK_SESSION_start_o_t options;
    EXPECT_EQ(PK_SESSION_start(&options), PK_ERROR_already_started);
    PK_SESSION_frustrum_t frustrum;
    EXPECT_EQ(PK_SESSION_register_frustrum(&frustrum), PK_ERROR_already_started);
}

TEST_F(ModellerSession, ChecksStartOnAndAreSetPerSession) {
    // Both start as false, so the true expected below has to come from the session.
    PK_LOGICAL_t self_int = PK_LOGICAL_false, continuity = PK_LOGICAL_false;
    check(PK_SESSION_ask_check_self_int(&self_int));
    check(PK_SESSION_ask_check_continuity(&continuity));
    EXPECT_EQ(self_int, PK_LOGICAL_true);
    EXPECT_EQ(continuity, PK_LOGICAL_true);

    check(PK_SESSION_set_check_self_int(PK_LOGICAL_false));
    check(PK_SESSION_set_check_continuity(PK_LOGICAL_false));
    check(PK_SESSION_ask_check_self_int(&self_int));
    check(PK_SESSION_ask_check_continuity(&continuity));
    EXPECT_EQ(self_int, PK_LOGICAL_false);
    EXPECT_EQ(continuity, PK_LOGICAL_false);

    // The setting was false when the session stopped; the new session has to begin with true
    // again.
    memory_frustrum::stop_session();
    memory_frustrum::start_session();
    check(PK_SESSION_ask_check_self_int(&self_int));
    EXPECT_EQ(self_int, PK_LOGICAL_true);
}

TEST_F(ModellerSession, StopDeletesEverything) {
    const PK_BODY_t body = test_bodies::block(1, 1, 1, {{0, 0, 0}});
    memory_frustrum::stop_session();
    memory_frustrum::start_session();
    PK_CLASS_t cls = PK_CLASS_null;
    // The tag belongs to the session before, and the new one must not know it.
    EXPECT_EQ(PK_ENTITY_ask_class(body, &cls), PK_ERROR_not_an_entity);
}

TEST_F(ModellerSession, InjectedErrorAnswersTheNamedCallOnlyAsOftenAsAsked) {
    const PK_POINT_sf_t origin{{{0, 0, 0}}};
    PK_POINT_t point = PK_ENTITY_null;
    // The point is real, so the third call below can succeed once the two injected errors are used
    // up.
    check(PK_POINT_create(&origin, &point));
    PK_TEST_inject_error("PK_POINT_make_minimum_body", PK_ERROR_not_started, 2);
    PK_BODY_t body = PK_ENTITY_null;
    EXPECT_EQ(PK_POINT_make_minimum_body(point, &body), PK_ERROR_not_started);
    // The call that failed has left its output alone.
    EXPECT_EQ(body, PK_ENTITY_null);
    EXPECT_EQ(PK_POINT_make_minimum_body(point, &body), PK_ERROR_not_started);
    EXPECT_EQ(PK_POINT_make_minimum_body(point, &body), PK_ERROR_no_errors);
    EXPECT_NE(body, PK_ENTITY_null);
}

TEST_F(ModellerSession, InjectedErrorWithoutCountLastsUntilCleared) {
    // A count of 0 sets no limit, unlike the 2 in the test above; the error goes on until it is
    // cleared.
    PK_TEST_inject_error("PK_ATTDEF_find", PK_ERROR_bad_value, 0);
    PK_ATTDEF_t attdef = PK_ENTITY_null;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PK_ATTDEF_find(PK_ATTDEF_colour_name, &attdef), PK_ERROR_bad_value);
    PK_TEST_clear_errors();
    EXPECT_EQ(PK_ATTDEF_find(PK_ATTDEF_colour_name, &attdef), PK_ERROR_no_errors);
    EXPECT_NE(attdef, PK_ENTITY_null);
}

} // namespace
