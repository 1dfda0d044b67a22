/*
 * Chooses the setup dialog's font. Each classic face is tried in turn at 8 points, and the first
 * that the system really has and in which every caption fits its control is kept. Failing all of
 * them, the face of the system's message font is shrunk one pixel at a time from 8 points until
 * the captions fit or it reaches 6 points, which is taken whether it fits or not. CaptionRoom
 * gives the width left for a caption inside each kind of control, and the caller owns the font
 * returned.
 */
#include "surface/win32/win32_dialog_font.h"

#include <string>

namespace quorex::win32 {
namespace {

constexpr const char* kClassicFaces[] = {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma"};
constexpr int kPoints = 8;
constexpr int kSmallestPoints = 6;

// A twip is 1/1440 inch: 1200 twips at 96 DPI is 80 pixels.
int ToPixels(int32_t twips, int dpi) { return MulDiv(twips, dpi, 1440); }

HFONT CreateFace(const char* face, int pixelHeight) {
  LOGFONTA font{};
  // A negative height asks for the character height rather than the cell height.
  font.lfHeight = -pixelHeight;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

// True when every caption fits, and the system has the face `itself` (when given) rather than
// a stand-in.
bool Suits(HDC dc, HFONT font, const char* itself, const DialogDescription& description,
           int dpi) {
  HGDIOBJ old = SelectObject(dc, font);
  char actual[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, actual);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // GetTextFaceA names the face actually selected, which differs from the one asked for when the
  // system substitutes another.
  bool suits = !itself || lstrcmpiA(actual, itself) == 0;
  for (const ControlDescription& control : description.controls) {
    if (!suits) break;
    const std::string caption(control.caption);
    SIZE extent{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    // A frame's caption stands on its top edge; every other caption must fit inside.
    const bool fitsHeight = control.kind == ControlKind::Frame ||
                            metrics.tmHeight <= ToPixels(control.height, dpi);
    suits = extent.cx <= CaptionRoom(control.kind, ToPixels(control.width, dpi), dpi) &&
            fitsHeight;
  }
  // The previous object goes back, so the font can be deleted or kept by the caller.
  SelectObject(dc, old);
  return suits;
}

}  // namespace

int CaptionRoom(ControlKind kind, int width, int dpi) {
  switch (kind) {
    // The margins are given at 96 DPI and scaled: at 192 DPI the option mark takes 36 pixels.
    case ControlKind::OptionButton: return width - MulDiv(13 + 5, dpi, 96);  // the round mark
    case ControlKind::Frame: return width - MulDiv(2 * 8, dpi, 96);  // between two short rules
    case ControlKind::CommandButton: return width - MulDiv(2 * 4, dpi, 96);
    case ControlKind::TextBox: return width - MulDiv(2 * 2, dpi, 96);
    case ControlKind::Label: return width;
  }
  return width;
}

HFONT CreateDialogFont(const DialogDescription& description, int dpi) {
  HDC dc = GetDC(nullptr);
  HFONT chosen = nullptr;
  // At 96 DPI this is MulDiv(8, 96, 72), 11 pixels.
  const int classicHeight = MulDiv(kPoints, dpi, 72);
  for (const char* face : kClassicFaces) {
    HFONT font = CreateFace(face, classicHeight);
    if (Suits(dc, font, face, description, dpi)) {
      chosen = font;
      break;
    }
    DeleteObject(font);
  }
  if (!chosen) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const char* face = metrics.lfMessageFont.lfFaceName;
    for (int height = classicHeight; !chosen; --height) {
      HFONT font = CreateFace(face, height);
      // At 96 DPI the floor is 8 pixels: heights 11, 10 and 9 are tested and 8 is taken
      // unconditionally, so the loop always ends.
      if (height <= MulDiv(kSmallestPoints, dpi, 72) ||
          Suits(dc, font, nullptr, description, dpi)) {
        chosen = font;
      } else {
        DeleteObject(font);
      }
    }
  }
  ReleaseDC(nullptr, dc);
  return chosen;
}

}  // namespace quorex::win32
