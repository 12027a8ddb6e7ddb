#include "tform1.h"

namespace citac {

// The flash is one-shot: the first tick darkens the line and stops the timer. Enabling a
// running timer does nothing, so a reset while the line is lit does not lengthen the flash;
// a failed start leaves the timer disabled, so the next reset tries to start it again.

void TForm1::ShowResetFlash() {
    lightResetLine(true);
    Timer1.setEnabled(true);
}

void TForm1::HideResetFlash() {
    lightResetLine(false);
    Timer1.setEnabled(false);
}

// Lit and darkened in the same order.
void TForm1::lightResetLine(bool lit) {
    Image288.setVisible(lit);
    Image289.setVisible(lit);
    Image290.setVisible(lit);
    Image291.setVisible(lit);
    Image287.setVisible(lit);
    Image284.setVisible(lit);
    Image285.setVisible(lit);
    Image286.setVisible(lit);
}

} // namespace citac
