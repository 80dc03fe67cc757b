// Where a game draws on the play panel, shared by the questions and the
// summary. Distances are from the panel's corner (Layout::panelLeft and
// panelTop) unless they say otherwise.
#pragma once

namespace kvz::quiz::panel {

// The three stripes inside the panel's frame: red for the question, blue for
// the answers, white for the verdict and the messages.
inline constexpr int stripeInset = 6, stripeRight = 506;
inline constexpr int stripeHeight = 130;
inline constexpr int redStripeTop = stripeInset, blueStripeTop = redStripeTop + stripeHeight,
                     whiteStripeTop = blueStripeTop + stripeHeight, stripesBottom = whiteStripeTop + stripeHeight;
// The question's heading and lines start here; answers and messages further in.
inline constexpr int questionIndent = 15, answerIndent = 45;
inline constexpr int headingDrop = 25, questionDrop = 50;
inline constexpr int answerTextDrop = 7;  // below its button's top
// Below the first answer row: the verdict line, then the paragraphs of the
// lost opanci and the game's end, of this many characters a line.
inline constexpr int verdictDrop = 150, lossDrop = 172;
inline constexpr int lossLineChars = 59;
// The time meter under the panel: its frame, one segment a second.
inline constexpr int meterTop = 410, meterBottom = 422;
inline constexpr int meterFrameRight = 616;
inline constexpr int meterLastSegmentEnd = meterFrameRight - 1;
inline constexpr int meterClearLeft = -4, meterClearRight = 621;  // the strip cleared around the frame
inline constexpr int meterStep = 15;
// An opanak's picture inside its box, within the box's frame.
inline constexpr int opanakPictureInset = 7;

// The three red counter fields of the right-hand column: the box and where
// its number is drawn, x from the screen's left, y from the panel's top.
struct CounterField {
  int x1, y1, x2, y2;  // the red box
  int textX, textY;
};
inline constexpr CounterField correctField{569, 122, 589, 139, 571, 124};
inline constexpr CounterField missField{569, 224, 589, 241, 571, 226};
inline constexpr CounterField timeField{564, 296, 593, 313, 567, 298};

// The summary's rows on the red stripe, from the panel's top, and its
// columns from the panel's left: the counts, then the points.
namespace summary {
inline constexpr int correctRow = 70, opanciRow = 90, unspentRow = 110, totalRow = 140;
inline constexpr int countColumn = 200, unspentColumn = 192, pointsColumn = 370;
}  // namespace summary

}  // namespace kvz::quiz::panel
