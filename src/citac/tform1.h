#pragma once

#include "counter_state.h"

#include "app/form.h"
#include "layout/diagram_layout.h"

#include <array>

namespace citac {

/// The counter's window: its components under their layout names and the three handlers.
class TForm1 : public app::Form {
public:
    TForm1(app::TextMeasure measure, app::TimerBackend& timerBackend);

    void BitBtn1Click();
    void Button1Click();
    void Timer1Timer();

    const CounterState& counterState() const { return m_state; }

    /// For screen readers, in Czech: the state of the whole counter, and what each button does.
    app::AccessibleText drawingAccessibleText() const override;
    app::AccessibleText buttonAccessibleText(const app::PushButton& button) const override;

    app::PushButton& BitBtn1;
    app::PushButton& Button1;
    app::Timer& Timer1;

private:
    // Tests use it to start from a count that no quick run of clicks reaches.
    friend struct TForm1TestAccess;

    void ApplySignalHighlight();
    void AdvanceDiagram();
    void ClearDiagram();
    void ShowResetFlash();
    void HideResetFlash();
    void LightResetLine(bool lit);
    void BindTracePieces();

    // The state overlays, which hold the five levels between steps.
    app::PictureElement& Image21;
    app::PictureElement& Image23;
    app::PictureElement& Image26;
    app::PictureElement& Image28;
    app::PictureElement& Image31;

    // The other live overlays of the five signals and of the inverted outputs.
    app::PictureElement& Image22;
    app::PictureElement& Image24;
    app::PictureElement& Image25;
    app::PictureElement& Image27;
    app::PictureElement& Image29;
    app::PictureElement& Image30;
    app::PictureElement& Image32;
    app::PictureElement& Image33;
    app::PictureElement& Image34;
    app::PictureElement& Image35;
    app::PictureElement& Image36;
    app::PictureElement& Image261;
    app::PictureElement& Image263;
    app::PictureElement& Image265;
    app::PictureElement& Image267;
    app::PictureElement& Image269;
    app::PictureElement& Image281;
    app::PictureElement& Image282;
    app::PictureElement& Image283;

    // The live overlays of the reset line.
    app::PictureElement& Image284;
    app::PictureElement& Image285;
    app::PictureElement& Image286;
    app::PictureElement& Image287;
    app::PictureElement& Image288;
    app::PictureElement& Image289;
    app::PictureElement& Image290;
    app::PictureElement& Image291;

    // The count and the four output digits.
    app::TextElement& Label6;
    app::TextElement& Label8;
    app::TextElement& Label9;
    app::TextElement& Label10;
    app::TextElement& Label11;

    // The diagram's trace pieces by lane and column, looked up once; an edge piece
    // is null where the lane keeps its level.
    using PieceGrid =
        std::array<std::array<app::PictureElement*, layout::columnCount>, layout::laneCount>;
    PieceGrid m_levelPieces{};
    PieceGrid m_edgePieces{};

    CounterState m_state;
};

} // namespace citac
