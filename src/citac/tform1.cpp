#include "tform1.h"

#include <string>

namespace citac {

namespace {

// The decimal text of a signed 32-bit number, as the window shows every number.
std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}

std::uint8_t levelOf(const model::PictureElement& overlay) {
    return overlay.isVisible() ? 1 : 0;
}

} // namespace

TForm1::TForm1(model::TextMeasure measure, model::TimerBackend& timerBackend)
    : model::Form(std::move(measure), timerBackend)
    , BitBtn1(button("BitBtn1"))
    , Button1(button("Button1"))
    , Timer1(timer())
    , Image21(elements().image(21))
    , Image23(elements().image(23))
    , Image26(elements().image(26))
    , Image28(elements().image(28))
    , Image31(elements().image(31))
    , Image22(elements().image(22))
    , Image24(elements().image(24))
    , Image25(elements().image(25))
    , Image27(elements().image(27))
    , Image29(elements().image(29))
    , Image30(elements().image(30))
    , Image32(elements().image(32))
    , Image33(elements().image(33))
    , Image34(elements().image(34))
    , Image35(elements().image(35))
    , Image36(elements().image(36))
    , Image261(elements().image(261))
    , Image263(elements().image(263))
    , Image265(elements().image(265))
    , Image267(elements().image(267))
    , Image269(elements().image(269))
    , Image281(elements().image(281))
    , Image282(elements().image(282))
    , Image283(elements().image(283))
    , Image284(elements().image(284))
    , Image285(elements().image(285))
    , Image286(elements().image(286))
    , Image287(elements().image(287))
    , Image288(elements().image(288))
    , Image289(elements().image(289))
    , Image290(elements().image(290))
    , Image291(elements().image(291))
    , Label6(elements().label(6))
    , Label8(elements().label(8))
    , Label9(elements().label(9))
    , Label10(elements().label(10))
    , Label11(elements().label(11)) {
    bindTracePieces();
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

// One toggle of the input and one step of the whole counter.
void TForm1::BitBtn1Click() {
    Image21.setVisible(!Image21.isVisible());

    m_state.InLevel = levelOf(Image21);
    m_state.QA = levelOf(Image23);
    m_state.QB = levelOf(Image26);
    m_state.QC = levelOf(Image28);
    m_state.QD = levelOf(Image31);

    snapshotAndCount(m_state);
    Label11.setCaption(IntToStr(m_state.PulseCount));
    rippleStages(m_state);

    if (m_state.InLevel == 1)
        BitBtn1.setCaption(IntToStr(1));
    if (m_state.QA == 1)
        Label8.setCaption(IntToStr(1));
    if (m_state.QB == 1)
        Label9.setCaption(IntToStr(1));
    if (m_state.QC == 1)
        Label10.setCaption(IntToStr(1));
    if (m_state.QD == 1)
        Label6.setCaption(IntToStr(1));
    if (m_state.QA == 0)
        Label8.setCaption(IntToStr(0));
    if (m_state.QB == 0)
        Label9.setCaption(IntToStr(0));
    if (m_state.QC == 0)
        Label10.setCaption(IntToStr(0));
    if (m_state.QD == 0)
        Label6.setCaption(IntToStr(0));
    if (m_state.InLevel == 0)
        BitBtn1.setCaption(IntToStr(0));

    ApplySignalHighlight();
    AdvanceDiagram();
}

// Back to the start-up state, with the reset line lit for one period of Timer1. When no timer
// can be started the error leaves here after the first step, and the host shows it.
void TForm1::Button1Click() {
    ShowResetFlash();

    m_state.PulseCount = 0;

    Label11.setCaption(IntToStr(m_state.PulseCount));

    // The input step loads the levels from the state overlays, so hiding them is the whole
    // reset of the levels, and this drop of the input counts no edge.
    Image21.setVisible(false);

    Image261.setVisible(false);
    Image263.setVisible(false);
    Image265.setVisible(false);
    Image267.setVisible(false);
    Image269.setVisible(false);
    Image283.setVisible(false);
    Image282.setVisible(false);
    Image281.setVisible(false);
    Image23.setVisible(false);
    Image24.setVisible(false);
    Image34.setVisible(false);
    Image26.setVisible(false);
    Image27.setVisible(false);
    Image35.setVisible(false);
    Image28.setVisible(false);
    Image29.setVisible(false);
    Image36.setVisible(false);
    Image31.setVisible(false);
    Image33.setVisible(false);
    Image22.setVisible(true);
    Image25.setVisible(true);
    Image30.setVisible(true);
    Image32.setVisible(true);

    Label9.setCaption(IntToStr(0));
    Label8.setCaption(IntToStr(0));
    Label10.setCaption(IntToStr(0));
    Label6.setCaption(IntToStr(0));
    BitBtn1.setCaption(IntToStr(0));

    ClearDiagram();
}

void TForm1::Timer1Timer() {
    HideResetFlash();
}

// The levels are read where they live between steps, in the state overlays, so the text is
// right after a step, a reset and a tick alike.
std::string TForm1::stateText() const {
    const auto level = [](const model::PictureElement& overlay) {
        return IntToStr(levelOf(overlay));
    };
    return "Vstup in: " + level(Image21) + ". Výstupy d c b a: " + level(Image31) + " " +
           level(Image28) + " " + level(Image26) + " " + level(Image23) +
           ". Počet impulzů: " + IntToStr(m_state.PulseCount) + ".";
}

model::AccessibleText TForm1::drawingAccessibleText() const {
    return {"Schéma čítače a časový diagram", stateText()};
}

// A screen reader reads the focused button's description on request, so each holds the whole
// state before what the button does. The input button's name holds the level it shows, so that
// speech input reaches it by what the pupil sees on it.
model::AccessibleText TForm1::buttonAccessibleText(const model::PushButton& button) const {
    if (&button == &BitBtn1)
        return {"Vstup " + BitBtn1.caption(), stateText() + " Stisk přepne úroveň vstupu."};
    if (&button == &Button1)
        return {"Nulování",
                stateText() + " Stisk vynuluje výstupy, počet impulzů a časový diagram."};
    return {};
}

} // namespace citac
