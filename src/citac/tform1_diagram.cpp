#include "tform1.h"

namespace citac {

void TForm1::bindTracePieces() {
    for (int lane = 0; lane < layout::laneCount; ++lane) {
        for (int column = 0; column < layout::columnCount; ++column) {
            m_levelPieces[lane][column] = &elements().image(layout::levelPiece(lane, column));
            const int edge = layout::edgePiece(lane, column);
            m_edgePieces[lane][column] = edge != 0 ? &elements().image(edge) : nullptr;
        }
    }
}

// Reveals the column of the current click; the 32nd click of a cycle starts the diagram over.
void TForm1::AdvanceDiagram() {
    const int step = stepIndex(m_state);
    if (step == 0) {
        ClearDiagram();
        return;
    }
    for (int lane = 0; lane < layout::laneCount; ++lane) {
        if (model::PictureElement* edge = m_edgePieces[lane][step])
            edge->setVisible(true);
        m_levelPieces[lane][step]->setVisible(true);
    }
}

// Back to the load state: only column 0 shown. The reset uses the very same operation.
void TForm1::ClearDiagram() {
    for (int lane = 0; lane < layout::laneCount; ++lane) {
        for (int column = 1; column < layout::columnCount; ++column) {
            if (model::PictureElement* edge = m_edgePieces[lane][column])
                edge->setVisible(false);
            m_levelPieces[lane][column]->setVisible(false);
        }
    }
    for (int lane = 0; lane < layout::laneCount; ++lane)
        m_levelPieces[lane][0]->setVisible(true);
}

} // namespace citac
