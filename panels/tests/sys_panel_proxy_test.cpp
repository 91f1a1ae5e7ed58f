/*
 * Runs one table of proxy operations three ways: on a registered control, on an id the panel does
 * not know, and with no main window to find a panel through. Each case performs its operation and
 * packs the return value and outputs into one string, so that very different operations compare
 * alike. The cases of a run share one panel and go in table order, so each sets up the state it
 * reads. A separate test covers values of the wrong kind, which must leave the old value in place.
 */
#include "panel_fixture.h"
#include "panels/sys_panel_controls.h"
#include "panels/sys_panel_proxy.h"
#include "panels/syspanel_edit.h"

#include <QComboBox>

#include <functional>

namespace {

using SysPanelProxyTest = PanelFixture;

// Has to stay clear of the ids the panel registers and of those the cases put on the bar, or an
// operation would find a control and answer.
constexpr int kUnregistered = 4321;

// One proxy operation, asked of a panel (or of none) about a control id; the text says what it
// answered and what reached its outputs.
struct ProxyCase {
    const char* operation;
    // The id is a parameter so that the same lambda can be asked about the case's own control and
    // about kUnregistered.
    std::function<QString(SysPanelProxy&, int id)> ask;
    int id;               // a registered control the operation works on
    QString withPanel;    // the answer for that control
    QString withoutPanel; // the answer with no panel, and for an unregistered id
    bool byId = true;     // the operation looks the id up (set numbers and fixed controls do not)
};

// The kind leads the text, so the int 3 and the value 3 with index -1 never compare equal. get_if
// gives null for another kind instead of throwing, and whatever fits none of the three reads as
// nothing.
QString Text(const PanelData& data) {
    if (const int* i = std::get_if<int>(&data))
        return QStringLiteral("int %1").arg(*i);
    if (const QString* s = std::get_if<QString>(&data))
        return QStringLiteral("text ") + *s;
    if (const SysPanelValue* v = std::get_if<SysPanelValue>(&data))
        return QStringLiteral("value %1 %2").arg(v->value).arg(v->variableIndex);
    return QStringLiteral("nothing");
}

// Built on the first call and shared by the tests. The lambdas capture nothing, so what one case
// leaves for the next lives in the panel alone.
const std::vector<ProxyCase>& Cases() {
    static const std::vector<ProxyCase> cases = {
        {"SetControlDouble/GetControlData",
         [](SysPanelProxy& p, int id) {
             p.SetSyspanelDouble(nullptr, id, 2.5, -1);
             return Text(p.GetSyspanelControlData(id));
         },
         907, "value 2.5 -1", "nothing"},
        {"SetControlInt",
         [](SysPanelProxy& p, int id) {
             // 909 keeps a numeric record, so the int 3 comes back as a SysPanelValue and not as
             // an int.
             p.SetSyspanelInt(nullptr, id, 3, -1);
             return Text(p.GetSyspanelControlData(id));
         },
         909, "value 3 -1", "nothing"},
        {"SetControlValue",
         [](SysPanelProxy& p, int id) {
             p.SetSyspanelValue(nullptr, id, SysPanelValue{7, -1, {}});
             return Text(p.GetSyspanelControlData(id));
         },
         956, "value 7 -1", "nothing"},
        {"SetControlData/GetControlInt",
         [](SysPanelProxy& p, int id) {
             p.SetSyspanelData(nullptr, id, 4);
             // -7 marks an untouched output: "0 -7" means the call failed and wrote nothing.
             int out = -7;
             const int result = p.GetSyspanelInt(id, &out);
             return QStringLiteral("%1 %2").arg(result).arg(out);
         },
         905, "4 4", "0 -7"},
        {"GetControlInt of a control that holds no int",
         [](SysPanelProxy& p, int id) {
             // 9 is a whole number, yet 907 holds it as a SysPanelValue, and reading an int does
             // not convert it.
             p.SetSyspanelDouble(nullptr, id, 9, -1);
             int out = -7;
             const int result = p.GetSyspanelInt(id, &out);
             return QStringLiteral("%1 %2").arg(result).arg(out);
         },
         907, "0 -7", "0 -7"},
        {"SetFontData/GetFontName",
         [](SysPanelProxy& p, int id) {
             const QString none;
             p.SetSyspanelFont(nullptr, id, &none); // the default entry
             // The name is read without an id, so an unregistered id could not change the answer;
             // that is why byId is false.
             return p.GetSyspanelFontName();
         },
         914, "", "", false},
        {"GetHatchPatternName",
         [](SysPanelProxy& p, int id) {
             p.SetSyspanelData(nullptr, id, 1);
             return p.GetSyspanelHatchPattern();
         },
         960, "ANSI32", "", false},
        {"ShowSet/GetCurrentSet",
         [](SysPanelProxy& p, int id) {
             // Since C++17 the first arg call is complete before the argument of the second is
             // evaluated, so the set is shown before its number is read: "1 5". Reading it first
             // would give the previous set.
             return QStringLiteral("%1 %2").arg(p.ShowSyspanelSet(id)).arg(p.GetSyspanelSet());
         },
         5, "1 5", "0 -1", false},
        {"SetControls",
         [](SysPanelProxy& p, int id) {
             // A free list belongs to no numbered set, so the current set becomes -1 even on
             // success; the leading 1 or 0 tells success from a missing panel.
             return QStringLiteral("%1 %2").arg(p.SetSyspanelControls({{id, 0, 0}})).arg(p.GetSyspanelSet());
         },
         907, "1 -1", "0 -1", false},
        {"SetControlState/GetControlState",
         [](SysPanelProxy& p, int id) {
             // States are read only from controls on the bar, so 907 is put there first. It stands
             // there for the unregistered id too, which makes that answer a matter of the id and
             // not of an empty bar.
             p.SetSyspanelControls({{907, 0, 0}});
             p.SetSyspanelControlState(id, true, true);
             bool checked = false, disabled = false;
             const bool found = p.GetSyspanelControlState(id, &checked, &disabled);
             return QStringLiteral("%1 %2 %3").arg(found).arg(checked).arg(disabled);
         },
         907, "1 1 1", "0 0 0"},
        {"EnableControl",
         [](SysPanelProxy& p, int id) {
             p.SetSyspanelControls({{907, 0, 0}});
             p.EnableSyspanelControl(id, false);
             bool disabled = false;
             // The checked output may be null. disabled starts as false, so "0" means that no
             // control was found to write it.
             p.GetSyspanelControlState(id, nullptr, &disabled);
             return QStringLiteral("%1").arg(disabled);
         },
         907, "1", "0"},
        {"SplitDoubleValue",
         [](SysPanelProxy& p, int) {
             // 0x12345 is 74565, too large for a short. The low 16 bits, 0x2345, give the expected
             // 9029.
             const SysPanelValue value{-2.75, 0x12345, {}};
             double number = 0;
             short index = 0;
             p.SplitSyspanelDouble(&value, &number, &index);
             return QStringLiteral("%1 %2").arg(number).arg(index);
         },
         0, "-2.75 9029", "0 0", false},
        {"SplitIntValue",
         [](SysPanelProxy& p, int) {
             // -2.75 becomes -2: the fraction is cut off toward zero, where rounding or flooring
             // would give -3.
             const SysPanelValue value{-2.75, 3, {}};
             int number = 0;
             short index = 0;
             p.SplitSyspanelInt(&value, &number, &index);
             return QStringLiteral("%1 %2").arg(number).arg(index);
         },
         0, "-2 3", "0 0", false},
        {"SetFilterButton",
         [](SysPanelProxy& p, int id) {
             // The bar is emptied first, so a button found afterwards can only come from the call
             // under test. An unregistered id adds none.
             p.SetSyspanelControls({});
             const QString tip = QStringLiteral("Lines");
             p.SetSyspanelFilterButton(id, 4132, &tip);
             bool checked = false;
             return QStringLiteral("%1").arg(p.GetSyspanelControlState(id, &checked, nullptr));
         },
         964, "1", "0"},
        {"SetFilterButtonRes",
         [](SysPanelProxy& p, int id) {
             p.SetSyspanelControls({});
             p.SetSyspanelFilterButtonRes(id, 4132, 41193);
             return QStringLiteral("%1").arg(p.GetSyspanelControlState(id, nullptr, nullptr));
         },
         965, "1", "0"},
    };
    return cases;
}

TEST_F(SysPanelProxyTest, EachOperationWorksOnARegisteredControl) {
    SysPanelProxy proxy;
    for (const ProxyCase& c : Cases()) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.ask(proxy, c.id), c.withPanel);
    }
}

TEST_F(SysPanelProxyTest, EachOperationAnswersNothingForAnUnregisteredId) {
    SysPanelProxy proxy;
    for (const ProxyCase& c : Cases()) {
        // These cases would still answer as with a panel; SplitIntValue, for one, ignores the id
        // and would give "-2 3".
        if (!c.byId)
            continue;
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.ask(proxy, kUnregistered), c.withoutPanel);
    }
}

TEST_F(SysPanelProxyTest, EachOperationAnswersNothingWithoutAPanel) {
    // The proxy is never handed a panel, so removing the main window is enough to leave it without
    // one. Even the split operations, which need only their arguments, then leave their outputs at
    // 0.
    ui::setMainWindow(nullptr);
    SysPanelProxy proxy;
    for (const ProxyCase& c : Cases()) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.ask(proxy, c.id), c.withoutPanel);
    }
}

// 905 accepts a plain int and 907 a SysPanelValue. A write of another kind is dropped without
// conversion, even where the number would fit.
TEST_F(SysPanelProxyTest, AValueOfAnotherKindIsRefusedNotReinterpreted) {
    SysPanelProxy proxy;
    proxy.SetSyspanelData(nullptr, 905, 2);
    proxy.SetSyspanelData(nullptr, 905, QStringLiteral("2")); // a text for an arrow type
    proxy.SetSyspanelData(nullptr, 905, SysPanelValue{5, -1, {}});
    // std::get throws for another kind, so this line checks the kind as well as the 2.
    EXPECT_EQ(std::get<int>(proxy.GetSyspanelControlData(905)), 2);
    proxy.SetSyspanelDouble(nullptr, 907, 1.25, -1);
    proxy.SetSyspanelData(nullptr, 907, 3); // an int for a numeric record
    EXPECT_EQ(std::get<SysPanelValue>(proxy.GetSyspanelControlData(907)).value, 1.25);
    // Setting a value enables the control even where the value was refused.
    panel->FindRegisteredControl(911)->setEnabled(false);
    proxy.SetSyspanelData(nullptr, 911, QStringLiteral("x"));
    EXPECT_TRUE(panel->FindRegisteredControl(911)->isEnabled());
}

} // namespace
