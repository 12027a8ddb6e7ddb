#include "tform1.h"

namespace citac {

// Every output lights as one net, and its inverted-output stub carries the opposite level.
// All 23 overlays are written on every call; Image21 is the input step's own.
void TForm1::ApplySignalHighlight() {
    Image261.setVisible(m_state.InLevel == 1);
    Image23.setVisible(m_state.QA == 1);
    Image24.setVisible(m_state.QA == 1);
    Image34.setVisible(m_state.QA == 1);
    Image263.setVisible(m_state.QA == 1);
    Image283.setVisible(m_state.QA == 1);
    Image26.setVisible(m_state.QB == 1);
    Image27.setVisible(m_state.QB == 1);
    Image35.setVisible(m_state.QB == 1);
    Image265.setVisible(m_state.QB == 1);
    Image282.setVisible(m_state.QB == 1);
    Image28.setVisible(m_state.QC == 1);
    Image29.setVisible(m_state.QC == 1);
    Image36.setVisible(m_state.QC == 1);
    Image267.setVisible(m_state.QC == 1);
    Image281.setVisible(m_state.QC == 1);
    Image31.setVisible(m_state.QD == 1);
    Image33.setVisible(m_state.QD == 1);
    Image269.setVisible(m_state.QD == 1);
    Image22.setVisible(m_state.QA == 0);
    Image25.setVisible(m_state.QB == 0);
    Image30.setVisible(m_state.QC == 0);
    Image32.setVisible(m_state.QD == 0);
}

} // namespace citac
