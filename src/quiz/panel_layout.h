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

}  // namespace kvz::quiz::panel
