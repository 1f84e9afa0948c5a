#pragma once
// The image commands of the batch script: a table of words, each with a routine that reads
// its parameters from the line and, when they are valid, runs its operation on the page.

#include <string>

#include "io/PageData.h"
#include "script/ScriptHost.h"
#include "script/ScriptText.h"
#include "widgets/BusyHook.h"

// What a command sees: the page, its work rectangle and the tokens of its line, and the main
// window's busy frame around the operation.
class TBatchCommandFrame {
 public:
  TBatchCommandFrame(TScriptHost& host, TPageData& page, TRect rect, const TScriptTokens& tokens,
                     const THdrImage* before = nullptr)
      : Host(host), Page(page), Rect(rect), Tokens(tokens), Before(before) {}

  // Runs op in the busy state, then refreshes the page (refit after a change of size).
  template <class Op>
  void Apply(Op op, bool refit) {
    {
      const TBusySection busy(Host);
      op();
    }
    Host.RefreshPage(refit);
  }

  TScriptHost& Host;
  TPageData& Page;
  const TRect Rect;
  const TScriptTokens& Tokens;
  // The work rectangle's pixels before the previous command, when that command kept the
  // rectangle and this one may fade it; else nullptr.
  const THdrImage* Before;
};

struct TBatchCommand {
  const char* word;
  // The size changes or the work is not bound to the selection: a shown selection is hidden
  // first, and the command cannot be faded.
  bool wholeImage;
  bool readsSize;    // the line reads "W x H": see RewriteSizeSeparator
  void (*run)(TBatchCommandFrame& frame);
};

// nullptr for a word that is not an image command.
const TBatchCommand* FindBatchCommand(const std::string& word);

// Lines of the commands above that repeat a window's work; radii in tenths of a pixel.
// word: "soften", "gaussianblur" or "unsharpmask".
std::string ConvolutionLine(const std::string& word, int radiusTenths, int strength, bool full);
std::string BlurLine(int radiusTenths, bool full);
std::string MicroDetailsLine(int radiusTenths, int amount, bool logarithmic);
// word: "contrast", "saturate", "hue" or "luminosity"; nothing for 0.
std::string PercentLine(const std::string& word, int value);
// Nothing when all three are 0.
std::string BalanceLine(int red, int green, int blue);
// The quarter and half turns, numbered as the editor's commands are.
enum TTurnKind : int { trQuarterRight = 2, trQuarterLeft = 3, trHalf = 4 };
std::string TurnLine(int kind);
std::string EraseLine(std::uint32_t colour);
// "select X Y W H", or "select" for an empty rect: the whole picture.
std::string SelectLine(const TRect& area);
// Interpolations and anchors by their position in the keyword lists; colours as packed
// values. Empty when a value has no exact decimal or lies outside the command's range.
std::string ResizeLine(int width, int height, int interpolation);
std::string ResolutionLine(float pixelsPerInch);
std::string CanvasSizeLine(int width, int height, int anchor, std::uint32_t colour);
std::string RotateLine(float degrees, int interpolation, bool enlarge, std::uint32_t colour);
// word: "gamma" or "scurve", with an exponent a channel; empty when one is out of the
// command's range or has no exact decimal.
std::string ExponentLine(const std::string& word, float red, float green, float blue);

// "resize", "fit" and "canvassize" lines: the first "x" becomes the separator of the size, so
// "800x600" and "800 x 600" both read as "800 600".
std::string RewriteSizeSeparator(const std::string& line);
