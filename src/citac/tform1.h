#pragma once

#include "counter_state.h"

#include "layout/diagram_layout.h"
#include "model/form.h"

#include <array>
#include <string>

namespace citac {

/// The counter's window: its components under their layout names and the three handlers.
///
/// Names: the layout's own names stay as the layout spells them (TForm1, BitBtn1, Image21,
/// Label11, Timer1, BitBtn1Click, AdvanceCounter, ClearDiagram, IntToStr, ...); every other
/// function of the project is camelCase, and private members of its own classes start with m_.
class TForm1 : public model::Form {
public:
    TForm1(model::TextMeasure measure, model::TimerBackend& timerBackend);

    void BitBtn1Click();
    void Button1Click();
    void Timer1Timer();

    /// For screen readers, in Czech: the state of the whole counter, and what each button does.
    model::AccessibleText drawingAccessibleText() const override;
    model::AccessibleText buttonAccessibleText(const model::PushButton& button) const override;

    model::PushButton& BitBtn1;
    model::PushButton& Button1;
    model::Timer& Timer1;

private:
    // Lets a test read the state and start from a count no quick run of clicks reaches.
    friend struct TForm1TestAccess;

    /// The input, the outputs d c b a and the pulse count, in Czech words.
    std::string stateText() const;

    void ApplySignalHighlight();
    void AdvanceDiagram();
    void ClearDiagram();
    void ShowResetFlash();
    void HideResetFlash();
    void lightResetLine(bool lit);
    void bindTracePieces();

    // The state overlays, which hold the five levels between steps.
    model::PictureElement& Image21;
    model::PictureElement& Image23;
    model::PictureElement& Image26;
    model::PictureElement& Image28;
    model::PictureElement& Image31;

    // The other live overlays of the five signals and of the inverted outputs.
    model::PictureElement& Image22;
    model::PictureElement& Image24;
    model::PictureElement& Image25;
    model::PictureElement& Image27;
    model::PictureElement& Image29;
    model::PictureElement& Image30;
    model::PictureElement& Image32;
    model::PictureElement& Image33;
    model::PictureElement& Image34;
    model::PictureElement& Image35;
    model::PictureElement& Image36;
    model::PictureElement& Image261;
    model::PictureElement& Image263;
    model::PictureElement& Image265;
    model::PictureElement& Image267;
    model::PictureElement& Image269;
    model::PictureElement& Image281;
    model::PictureElement& Image282;
    model::PictureElement& Image283;

    // The live overlays of the reset line.
    model::PictureElement& Image284;
    model::PictureElement& Image285;
    model::PictureElement& Image286;
    model::PictureElement& Image287;
    model::PictureElement& Image288;
    model::PictureElement& Image289;
    model::PictureElement& Image290;
    model::PictureElement& Image291;

    // The count and the four output digits.
    model::TextElement& Label6;
    model::TextElement& Label8;
    model::TextElement& Label9;
    model::TextElement& Label10;
    model::TextElement& Label11;

    // The diagram's trace pieces by lane and column, looked up once; an edge piece
    // is null where the lane keeps its level.
    using PieceGrid =
        std::array<std::array<model::PictureElement*, layout::columnCount>, layout::laneCount>;
    PieceGrid m_levelPieces{};
    PieceGrid m_edgePieces{};

    CounterState m_state;
};

} // namespace citac
