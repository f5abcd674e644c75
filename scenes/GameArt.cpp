/*
 * Draws the game's pictures as SVG text. Small helpers write single elements and attributes, the
 * functions built on them return a whole picture or a fragment for another one, and All collects
 * the results under the names by which sprites are requested. A picture grows by appending to one
 * string between Open and Close, and as SVG paints in document order, the order of the appends
 * decides what covers what. Board positions come from BoardTopology, so the drawn squares agree
 * with those the tokens stand on.
 */
#include "scenes/GameArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/BoardPalette.h"
#include "board/topology/BoardTopology.h"
#include "scenes/GamePlaySceneLayout.h"

namespace {

using ludo::BoardPoint;
using ludo::BoardTopology;
using Palette = BoardPalette;
using Layout = GamePlaySceneLayout;

constexpr double kPi = 3.14159265358979323846;

// A number as SVG wants it: at most two decimals, no trailing zeros.
std::string N(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    // The two decimals guarantee a point in the text, and the loop stops there, so zeros of the
    // whole part survive: 100 goes from "100.00" to "100." and then to "100", while 0.5 goes from
    // "0.50" to "0.5". This counts on a C locale whose decimal mark is a point.
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    // A tiny negative value such as -0.004 prints as "-0.00" and is cut to "-0"; sines and cosines
    // near zero produce such values.
    return text == "-0" ? "0" : text;
}

std::string C(Palette::Rgb rgb) {
    return Palette::Hex(rgb);
}

// The viewBox repeats the width and height, so one drawing unit is one pixel of the picture and
// callers can use pixel numbers throughout.
std::string Open(double width, double height) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + N(width) + R"(" height=")" + N(height) +
           R"(" viewBox="0 0 )" + N(width) + " " + N(height) + R"(">)" + "\n";
}

// Appends one point of a path's data: its command letter and its coordinates.
void Point(std::string& d, char command, double x, double y) {
    d += command;
    d += N(x);
    d += ',';
    d += N(y);
}

// Pictures that extend another one cut off exactly this text by its length and append it again at
// the end, so a finished picture must end with it and nothing may follow it.
std::string Close() {
    return "</svg>\n";
}

// Offsets run from 0 to 1 along the gradient and should be listed in rising order. The colour is
// passed as finished text, so palette colours go through C first.
std::string Stops(std::initializer_list<std::pair<double, std::string>> stops) {
    std::string out;
    for (const auto& [offset, colour] : stops) {
        out += R"(<stop offset=")" + N(offset) + R"(" stop-color=")" + colour + R"("/>)";
    }
    return out;
}

// The end points are fractions of the painted shape's own box, not pixels. The defaults run from
// top to bottom, and 0, 0, 1, 1 runs from the top left corner to the bottom right. Shapes refer to
// the gradient as url(#id), so an id must be unique within its picture.
std::string Linear(const std::string& id, std::initializer_list<std::pair<double, std::string>> stops,
                   double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 1) {
    return R"(<linearGradient id=")" + id + R"(" x1=")" + N(x1) + R"(" y1=")" + N(y1) + R"(" x2=")" + N(x2) +
           R"(" y2=")" + N(y2) + R"(">)" + Stops(stops) + "</linearGradient>\n";
}

// As with Linear, centre and radius are fractions of the shape's box. Callers that want a rounded,
// lit look move the centre up and to the left, for example to 0.35, 0.3, and enlarge the radius so
// that the last colour still falls near the far edge.
std::string Radial(const std::string& id, std::initializer_list<std::pair<double, std::string>> stops,
                   double cx = 0.5, double cy = 0.5, double r = 0.5) {
    return R"(<radialGradient id=")" + id + R"(" cx=")" + N(cx) + R"(" cy=")" + N(cy) + R"(" r=")" + N(r) +
           R"(">)" + Stops(stops) + "</radialGradient>\n";
}

// Stops with an opacity: the colour and how much of it shows.
std::string FadeStops(std::initializer_list<std::tuple<double, std::string, double>> stops) {
    std::string out;
    for (const auto& [offset, colour, opacity] : stops) {
        out += R"(<stop offset=")" + N(offset) + R"(" stop-color=")" + colour + R"(" stop-opacity=")" +
               N(opacity) + R"("/>)";
    }
    return out;
}

// The gradient reaches the middle of the box's sides at offset 1. A last stop with opacity 0
// therefore lets a circle dissolve without a visible rim.
std::string RadialFade(const std::string& id,
                       std::initializer_list<std::tuple<double, std::string, double>> stops) {
    return R"(<radialGradient id=")" + id + R"(" cx="0.5" cy="0.5" r="0.5">)" + FadeStops(stops) +
           "</radialGradient>\n";
}

// The steps feed one another: the shape's alpha is blurred, moved down by dy and thinned by the
// slope, and the merge then lays the original over it. The first merge node names no input and so
// takes the result just before it, the thinned shadow. The region is widened by 30% on each side
// because a blur reaches past the shape and would otherwise be cut off.
std::string Shadow(const std::string& id, double blur, double dy, double opacity) {
    return R"(<filter id=")" + id + R"(" x="-30%" y="-30%" width="160%" height="160%">)" +
           R"(<feGaussianBlur in="SourceAlpha" stdDeviation=")" + N(blur) + R"("/>)" + R"(<feOffset dy=")" +
           N(dy) + R"(" result="b"/>)" + R"(<feComponentTransfer><feFuncA type="linear" slope=")" +
           N(opacity) + R"("/></feComponentTransfer>)" +
           R"(<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>)" + "\n";
}

// Only rx is written; SVG then uses the same value for ry and limits a radius to half the side. A
// caller may thus pass a radius slightly too large and still get a clean round end.
std::string Rect(double x, double y, double w, double h, double r, const std::string& attributes) {
    return R"(<rect x=")" + N(x) + R"(" y=")" + N(y) + R"(" width=")" + N(w) + R"(" height=")" + N(h) +
           R"(" rx=")" + N(r) + R"(" )" + attributes + "/>\n";
}

std::string Circle(double cx, double cy, double r, const std::string& attributes) {
    return R"(<circle cx=")" + N(cx) + R"(" cy=")" + N(cy) + R"(" r=")" + N(r) + R"(" )" + attributes +
           "/>\n";
}

std::string Path(const std::string& d, const std::string& attributes) {
    return R"(<path d=")" + d + R"(" )" + attributes + "/>\n";
}

// Full opacity is SVG's default, so the attribute is written only below 1, which keeps the text
// short.
std::string Fill(const std::string& paint, double opacity = 1) {
    std::string out = R"(fill=")" + paint + R"(")";
    if (opacity < 1) {
        out += R"( fill-opacity=")" + N(opacity) + R"(")";
    }
    return out;
}

// A stroke lies half inside and half outside its outline, so shapes near the picture's edge need a
// margin of at least half the width. It sets no fill: open curves have to add Fill("none"), or SVG
// fills them black, while crosses made of straight two-point lines enclose no area and can do
// without.
std::string Stroke(const std::string& paint, double width, double opacity = 1) {
    std::string out = R"(stroke=")" + paint + R"(" stroke-width=")" + N(width) + R"(")";
    if (opacity < 1) {
        out += R"( stroke-opacity=")" + N(opacity) + R"(")";
    }
    return out;
}

// A star of `points` points round (cx, cy).
std::string StarPath(double cx, double cy, double outer, double inner, int points = 5, double turn = -90) {
    std::string d;
    // Corners alternate between the outer and the inner radius, 180 / points degrees apart. With
    // five points and a turn of -90 the first tip is at -90 degrees, which is straight up because
    // y grows downwards in SVG, the first notch is at -54 and the next tip at -18.
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = (turn + i * 180.0 / points) * kPi / 180;
        Point(d, i == 0 ? 'M' : 'L', cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return d + "Z";
}

std::string HeartPath(double cx, double cy, double size) {
    // The outline is written in a box of 100 by 100 whose middle (50, 50) lands on (cx, cy). For a
    // size of 84 round (48, 50) the scale is 0.84, and the lower tip (50, 88) comes out at (48,
    // 81.92).
    const double s = size / 100;
    const auto P = [&](double x, double y) {
        return N(cx + (x - 50) * s) + std::string(",") + N(cy + (y - 50) * s);
    };
    // The right half mirrors the left, x against 100 - x: 20 with 80, 4 with 96, 47 with 53. A
    // change to one control point needs the same change to its partner, or the heart becomes
    // lopsided.
    return std::string("M") + P(50, 88) + "C" + P(20, 66) + " " + P(4, 48) + " " + P(4, 32) + "C" + P(4, 16) +
           " " + P(16, 6) + " " + P(30, 6) + "C" + P(40, 6) + " " + P(47, 12) + " " + P(50, 19) + "C" +
           P(53, 12) + " " + P(60, 6) + " " + P(70, 6) + "C" + P(84, 6) + " " + P(96, 16) + " " + P(96, 32) +
           "C" + P(96, 48) + " " + P(80, 66) + " " + P(50, 88) + "Z";
}

// Board geometry in pixels of the board art: the frame, then 68 pixels a square.
constexpr double S = Layout::kSquare;
constexpr double F = Layout::kBoardFrame;
constexpr double kArt = Layout::kBoardArt;

// Turns a board coordinate, counted in squares from the grid's top left corner, into a pixel of
// the art. At 68 pixels a square the coordinate 7.5 lies 510 pixels past the frame.
double X(double boardX) {
    return F + boardX * S;
}
double Y(double boardY) {
    return F + boardY * S;
}
std::string At(BoardPoint p) {
    return N(X(p.x)) + std::string(",") + N(Y(p.y));
}
// A cell's column and row name its top left corner, which is what Rect wants; stars and arrows
// need the half square added here.
BoardPoint Centre(ludo::BoardCell cell) {
    return {cell.col + 0.5, cell.row + 0.5};
}

// The index is not checked, so k must be a valid seat number from 0 up.
const Palette::SeatColor& SeatColour(int k) {
    return Palette::Seats()[static_cast<std::size_t>(k)];
}

// An arrow on a square, pointing from one square centre towards another.
std::string Arrow(BoardPoint from, BoardPoint towards, const std::string& fill) {
    // The direction is reduced to length 1, so the arrow has the same size however far away the
    // target is. The two points must differ, since equal ones would divide by zero.
    const double dx = towards.x - from.x;
    const double dy = towards.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length;
    const double uy = dy / length;
    // Takes a point in the arrow's own frame, measured in squares: "along" follows the direction
    // and "across" is at right angles to it. For a target to the right the direction is (1, 0), so
    // the tip P(0.32, 0) lies 0.32 squares right of the centre and P(-0.06, 0.26) is the lower
    // barb.
    const auto P = [&](double along, double across) {
        return At({from.x + ux * along - uy * across, from.y + uy * along + ux * across});
    };
    return Path(std::string("M") + P(0.32, 0) + std::string("L") + P(-0.06, 0.26) + std::string("L") +
                    P(0.02, 0.08) + std::string("L") + P(-0.3, 0.08) + "L" + P(-0.3, -0.08) +
                    std::string("L") + P(0.02, -0.08) + std::string("L") + P(-0.06, -0.26) + "Z",
                Fill(fill));
}

std::string BoardSvg() {
    std::string svg = Open(kArt, kArt);
    svg += "<defs>\n";
    svg +=
        Linear("wood", {{0, C(Palette::kBoardFrameLight)}, {0.5, C(Palette::kBoardFrame)}, {1, C(0x4A2A12)}},
               0, 0, 1, 1);
    svg += Shadow("lift", 5, 3, 0.35);
    // The three gradients for a seat carry the colour's key in their ids. The shapes below rebuild
    // the same ids from the key, so the keys have to differ between seats and the prefixes must
    // match on both sides.
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        const auto& c = SeatColour(k);
        svg += Linear(std::string("yard") + c.key, {{0, C(c.lite)}, {0.45, C(c.base)}, {1, C(c.dark)}}, 0, 0,
                      1, 1);
        svg += Linear(std::string("cell") + c.key, {{0, C(c.base)}, {1, C(c.dark)}});
        svg += Radial(std::string("spot") + c.key, {{0, "#FFFFFF"}, {0.55, C(c.lite)}, {1, C(c.base)}}, 0.4,
                      0.35, 0.65);
    }
    svg += "</defs>\n";
    // The wooden frame with a gold inlay, and the board's surface.
    svg += Rect(0, 0, kArt, kArt, 30, Fill("url(#wood)"));
    // The inlay is drawn over the wood but lies in the frame's margin; the board's surface comes
    // after it.
    svg += Rect(5, 5, kArt - 10, kArt - 10, 26, Fill("none") + " " + Stroke(C(Palette::kGold), 2.5, 0.8));
    svg += Rect(F, F, BoardTopology::kGridSize * S, BoardTopology::kGridSize * S, 6,
                Fill(C(Palette::kBoardSurface)));

    const std::string grid = Stroke(C(Palette::kGridLine), 1.6, 0.55);
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        const auto& c = SeatColour(k);
        const std::string key = c.key;
        // The yard: the corner block round the seat's four yard spots, a white court and the four spots.
        BoardPoint middle{0, 0};
        // The average of the four yard spots is the middle of the seat's corner block, so no
        // corner is written down here and the yard follows the topology. Dividing at each step
        // gives the same middle as dividing the sum.
        for (int i = 0; i < BoardTopology::kTokensPerSeat; ++i) {
            middle.x += BoardTopology::YardSpot(k, i).x / BoardTopology::kTokensPerSeat;
            middle.y += BoardTopology::YardSpot(k, i).y / BoardTopology::kTokensPerSeat;
        }
        // Six squares a side, reaching 3 from the middle each way; at 68 pixels a square that is
        // 408. The white court is 4.5 squares, or 306 pixels, which leaves a coloured border of 51
        // all round.
        svg += Rect(X(middle.x - 3), Y(middle.y - 3), 6 * S, 6 * S, 4,
                    Fill("url(#yard" + key + ")") + " " + grid);
        // The filter attribute needs the longer raw string delimiter, because its text contains a
        // closing bracket followed by a quote, which would end a plain raw string too early.
        svg += Rect(X(middle.x - 2.25), Y(middle.y - 2.25), 4.5 * S, 4.5 * S, 34,
                    Fill("#FFFFFF") + " " + Stroke(C(c.deep), 3, 0.5) + R"~( filter="url(#lift)")~");
        for (int i = 0; i < BoardTopology::kTokensPerSeat; ++i) {
            const BoardPoint spot = BoardTopology::YardSpot(k, i);
            svg += Circle(X(spot.x), Y(spot.y), 0.66 * S,
                          Fill("url(#spot" + key + ")") + " " + Stroke(C(c.deep), 3.5));
            svg += Circle(X(spot.x), Y(spot.y), 0.44 * S, Fill("none") + " " + Stroke("#FFFFFF", 3, 0.8));
        }
        // The home column, coloured, and the finish triangle on the seat's side of the centre.
        for (int p = BoardTopology::kFirstHomePosition; p < BoardTopology::kFinish; ++p) {
            const ludo::BoardCell cell = BoardTopology::PathCell(k, p);
            svg += Rect(X(cell.col), Y(cell.row), S, S, 0, Fill("url(#cell" + key + ")") + " " + grid);
        }
        // The base of the triangle is written once, for seat 0, as the three squares from (6, 9)
        // to (9, 9), and Turn carries it to the other seats. The apex (7.5, 7.5) needs no turning,
        // being the middle that all the triangles share.
        const BoardPoint a = BoardTopology::Turn({6, 9}, k);
        const BoardPoint b = BoardTopology::Turn({9, 9}, k);
        svg += Path(
            std::string("M") + At(a) + std::string("L") + At(b) + std::string("L") + At({7.5, 7.5}) + "Z",
            Fill("url(#yard" + key + ")") + " " + Stroke("#FFFFFF", 2.5));
        const BoardPoint finish = BoardTopology::FinishSpot(k);
        svg += Path(StarPath(X(finish.x), Y(finish.y), 0.28 * S, 0.12 * S), Fill("#FFFFFF", 0.85));
    }
    // The ring: white squares, each seat's start square in its colour with the way round, the star squares
    // where nobody is captured, and an arrow where each seat turns into its home column.
    for (int n = 0; n < BoardTopology::kRingSquares; ++n) {
        const ludo::BoardCell cell = BoardTopology::Ring()[static_cast<std::size_t>(n)];
        // Seat starts lie kSeatOffset squares apart, counted from square 0, so the remainder finds
        // a start and the quotient names its seat. A start square shows an arrow to the next ring
        // square and takes this branch first, so it gets no star even when the topology also calls
        // it safe.
        const bool start = n % BoardTopology::kSeatOffset == 0;
        const std::string fill =
            start ? "url(#cell" + std::string(SeatColour(n / BoardTopology::kSeatOffset).key) + ")"
                  : std::string("#FFFFFF");
        svg += Rect(X(cell.col), Y(cell.row), S, S, 0, Fill(fill) + " " + grid);
        if (start) {
            const ludo::BoardCell next = BoardTopology::Ring()[static_cast<std::size_t>(n + 1)];
            svg += Arrow(Centre(cell), Centre(next), "#FFFFFF");
        } else if (BoardTopology::IsSafeRingSquare(n)) {
            const BoardPoint centre = Centre(cell);
            svg += Path(StarPath(X(centre.x), Y(centre.y), 0.36 * S, 0.16 * S),
                        Fill("#D9D4E6") + " " + Stroke("#9C94B8", 2));
        }
    }
    // These arrows lie on ring squares, so they have to come after the loop that paints those
    // squares, or the white fill would cover them.
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        const ludo::BoardCell entry = BoardTopology::PathCell(k, BoardTopology::kLastRingPosition);
        const ludo::BoardCell home = BoardTopology::PathCell(k, BoardTopology::kFirstHomePosition);
        svg += Arrow(Centre(entry), Centre(home), C(SeatColour(k).base));
    }
    // The outline is drawn last so that the squares at the rim do not cover the inner half of its
    // line.
    svg += Rect(F, F, BoardTopology::kGridSize * S, BoardTopology::kGridSize * S, 6,
                Fill("none") + " " + Stroke(C(Palette::kGridLine), 3));
    return svg + Close();
}

std::string TokenSvg(const Palette::SeatColor& c) {
    const std::string key = c.key;
    // The pin's head is a half circle of radius 34 round (60, 46), running from x = 26 to 94, and
    // two curves lead down to the tip at (60, 110). The white disc and the coloured cap share that
    // centre, so moving the head means moving them as well. The ground shadow goes first, to lie
    // under the tip.
    std::string svg = Open(120, 120);
    svg += "<defs>";
    svg += Linear("body", {{0, C(c.lite)}, {0.45, C(c.base)}, {1, C(c.dark)}}, 0.2, 0, 0.8, 1);
    svg += Radial("cap", {{0, "#FFFFFF"}, {0.4, C(c.lite)}, {1, C(c.base)}}, 0.35, 0.3, 0.75);
    svg += "</defs>\n";
    svg += R"(<ellipse cx="60" cy="111" rx="20" ry="6" fill="#000000" fill-opacity="0.28"/>)"
           "\n";
    svg += Path("M60,110C40,86 26,70 26,46A34,34 0 1 1 94,46C94,70 80,86 60,110Z",
                Fill("url(#body)") + " " + Stroke(C(c.deep), 4) + R"( stroke-linejoin="round")");
    svg += Circle(60, 46, 22, Fill("#FFFFFF"));
    svg += Circle(60, 46, 15.5, Fill("url(#cap)") + " " + Stroke(C(c.dark), 2));
    svg +=
        R"~(<ellipse cx="47" cy="30" rx="12" ry="7" transform="rotate(-30 47 30)" fill="#FFFFFF" fill-opacity="0.45"/>)~"
        "\n";
    return svg + Close();
}

std::string ScoreBadgeSvg(const Palette::SeatColor& c) {
    std::string svg = Open(44, 44);
    svg += "<defs>" + Radial("badge", {{0, C(c.lite)}, {1, C(c.dark)}}, 0.35, 0.3, 0.8) + "</defs>\n";
    // The shadow is the badge's own disc, 2 pixels lower and painted first, so only its lower edge
    // shows.
    svg += Circle(22, 23, 19, Fill("#000000", 0.25));
    svg += Circle(22, 21, 19, Fill("url(#badge)") + " " + Stroke("#FFFFFF", 3));
    return svg + Close();
}

std::string DiceFaceSvg(int face) {
    std::string svg = Open(120, 120);
    svg += "<defs>";
    svg += Linear("face", {{0, "#FFFFFF"}, {1, "#E4E0EE"}}, 0, 0, 1, 1);
    svg += Radial("pip", {{0, "#5A5470"}, {1, C(Palette::kInk)}}, 0.35, 0.3, 0.7);
    svg += Radial("one", {{0, "#FF6F61"}, {1, "#B71C1C"}}, 0.35, 0.3, 0.7);
    svg += "</defs>\n";
    svg += Rect(10, 13, 100, 100, 22, Fill("#000000", 0.22));
    svg += Rect(8, 8, 104, 104, 22, Fill("url(#face)") + " " + Stroke("#B9B1CC", 2.5));
    svg += Rect(14, 13, 92, 44, 18, Fill("#FFFFFF", 0.55));
    // Pips sit on a three by three grid, 26 pixels apart, whose middle 60 is the centre of the
    // face that runs from 8 to 112.
    const double lo = 34;
    const double mid = 60;
    const double hi = 86;
    std::vector<std::pair<double, double>> pips;
    switch (face) {
        case 1:
            pips = {{mid, mid}};
            break;
        case 2:
            pips = {{lo, lo}, {hi, hi}};
            break;
        case 3:
            pips = {{lo, lo}, {mid, mid}, {hi, hi}};
            break;
        case 4:
            pips = {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}};
            break;
        case 5:
            pips = {{lo, lo}, {hi, lo}, {mid, mid}, {lo, hi}, {hi, hi}};
            break;
        // Six is the default branch, so a number outside 1 to 5 is drawn as a six and never as a
        // blank face.
        default:
            pips = {{lo, lo}, {hi, lo}, {lo, mid}, {hi, mid}, {lo, hi}, {hi, hi}};
            break;
    }
    for (const auto& [x, y] : pips) {
        // The single pip of a one is larger and red, 15 against 10.5 in radius; the other faces
        // use the dark gradient.
        svg += Circle(x, y, face == 1 ? 15 : 10.5, Fill(face == 1 ? "url(#one)" : "url(#pip)"));
    }
    return svg + Close();
}

// A dice in the air: a cube seen from above a corner, with motion marks.
std::string DiceRollSvg() {
    std::string svg = Open(120, 120);
    svg += "<defs>" + Linear("top", {{0, "#FFFFFF"}, {1, "#EEEAF6"}}) +
           Linear("left", {{0, "#E6E1F0"}, {1, "#C9C1DC"}}) +
           Linear("right", {{0, "#D6CFE6"}, {1, "#B3AACB"}}) + "</defs>\n";
    // The cube's faces meet at (60, 58). Faces and pips are turned together by 12 degrees to the
    // left round the picture's centre; the motion marks are added after the group closes and so
    // stay upright.
    svg += R"~(<g transform="rotate(-12 60 60)">)~";
    svg += Path("M60,14L100,36L60,58L20,36Z",
                Fill("url(#top)") + " " + Stroke("#A79DC2", 2.5) + R"( stroke-linejoin="round")");
    svg += Path("M20,36L60,58L60,104L20,82Z",
                Fill("url(#left)") + " " + Stroke("#A79DC2", 2.5) + R"( stroke-linejoin="round")");
    svg += Path("M100,36L60,58L60,104L100,82Z",
                Fill("url(#right)") + " " + Stroke("#A79DC2", 2.5) + R"( stroke-linejoin="round")");
    svg += R"(<ellipse cx="60" cy="36" rx="8" ry="4.5" fill="#C62828"/>)";
    for (const auto& [x, y] : {std::pair{31.0, 52.0}, std::pair{49.0, 86.0}}) {
        svg += R"(<ellipse cx=")" + N(x) + R"(" cy=")" + N(y) + R"(" rx="4.5" ry="6" fill=")" +
               C(Palette::kInk) + R"("/>)";
    }
    for (const auto& [x, y] : {std::pair{89.0, 50.0}, std::pair{80.0, 70.0}, std::pair{71.0, 90.0}}) {
        svg += R"(<ellipse cx=")" + N(x) + R"(" cy=")" + N(y) + R"(" rx="4.5" ry="6" fill=")" +
               C(Palette::kInk) + R"("/>)";
    }
    svg += "</g>\n";
    svg += Path("M8,30Q2,60 10,90",
                Fill("none") + " " + Stroke("#FFFFFF", 4, 0.7) + R"( stroke-linecap="round")");
    svg += Path("M112,26Q120,54 112,84",
                Fill("none") + " " + Stroke("#FFFFFF", 4, 0.7) + R"( stroke-linecap="round")");
    return svg + Close();
}

// A face without a picture: a light figure on a disc shaded from `top` to `bottom`.
std::string AvatarSvg(const std::string& top = "#B39DDB", const std::string& bottom = "#5E35B1") {
    std::string svg = Open(124, 124);
    // The figure's shoulders run down to y = 124, past the disc that ends at 122. The clip path
    // with the same centre and radius as the disc trims them, so both circles must change
    // together. The empty attribute strings let the figure's parts inherit the group's white fill.
    svg += "<defs>" + Linear("sky", {{0, top}, {1, bottom}}) + "<clipPath id=\"round\">" +
           Circle(62, 62, 60, "") + "</clipPath></defs>\n";
    svg += Circle(62, 62, 60, Fill("url(#sky)"));
    svg += R"~(<g clip-path="url(#round)" fill="#FFFFFF" fill-opacity="0.92">)~";
    svg += Circle(62, 50, 22, "");
    svg += Path("M18,124C18,92 38,78 62,78C86,78 106,92 106,124Z", "");
    svg += "</g>\n";
    return svg + Close();
}

// Shapes drawn in white, for the engine to tint: the seat's frame, the timers, the highlight.
std::string RingSvg(double size, double radius, double width, double innerOpacity) {
    std::string svg = Open(size, size);
    // The stroke adds half its width outside the radius. The avatar frame with 148, 68 and 10 ends
    // at 73 of the 74 pixels available; a larger radius or width would be cut off at the picture's
    // edge.
    svg += Circle(size / 2, size / 2, radius, Fill("none") + " " + Stroke("#FFFFFF", width));
    // The thin inner line sits 2 pixels inside the ring's inner edge, for the avatar frame at 68 -
    // 5 - 2 = 61. An opacity of 0 leaves it out.
    if (innerOpacity > 0) {
        svg += Circle(size / 2, size / 2, radius - width / 2 - 2,
                      Fill("none") + " " + Stroke("#FFFFFF", 2, innerOpacity));
    }
    return svg + Close();
}

std::string SquareHighlightSvg() {
    std::string svg = Open(S, S);
    svg += "<defs>" +
           RadialFade("glow", {{0, "#FFFFFF", 0.95}, {0.7, "#FFFFFF", 0.8}, {1, "#FFFFFF", 0.35}}) +
           "</defs>\n";
    svg += Rect(3, 3, S - 6, S - 6, 10, Fill("url(#glow)") + " " + Stroke("#FFFFFF", 3));
    return svg + Close();
}

std::string TokenRingSvg() {
    std::string svg = Open(88, 88);
    // Round caps lengthen a dash by half the stroke width at both ends. With a width of 6, the
    // pattern 14 and 9 shows as dashes of 20 with gaps of 3; a gap of 6 or less in the pattern
    // would close the ring.
    svg += Circle(44, 44, 38,
                  Fill("none") + " " + Stroke(C(Palette::kGold), 6) +
                      R"( stroke-dasharray="14 9" stroke-linecap="round")");
    svg += Circle(44, 44, 31, Fill("none") + " " + Stroke("#FFFFFF", 2, 0.8));
    return svg + Close();
}

std::string GlowSvg(double size, Palette::Rgb colour, double strength) {
    std::string svg = Open(size, size);
    svg +=
        "<defs>" +
        RadialFade("g", {{0, C(colour), strength}, {0.55, C(colour), strength * 0.55}, {1, C(colour), 0}}) +
        "</defs>\n";
    svg += Circle(size / 2, size / 2, size / 2, Fill("url(#g)"));
    return svg + Close();
}

std::string PanelSvg(double w, double h, double r, Palette::Rgb top, Palette::Rgb bottom, double opacity,
                     Palette::Rgb border, double borderWidth, double sheen) {
    std::string svg = Open(w, h);
    svg += "<defs>" + Linear("p", {{0, C(top)}, {1, C(bottom)}}) + "</defs>\n";
    // Half the border plus one pixel keeps the whole stroke inside the picture. A border of 4
    // gives an inset of 3, so the stroke's outer edge lies 1 pixel from the border of the picture.
    const double inset = borderWidth / 2 + 1;
    svg += Rect(inset, inset, w - 2 * inset, h - 2 * inset, r,
                Fill("url(#p)", opacity) + (borderWidth > 0 ? " " + Stroke(C(border), borderWidth) : ""));
    // The sheen covers 42% of the panel's height but no more than the given limit. On a panel of
    // 560 with a border of 4 that would be 554 * 0.42 = 232.68, and a limit of 130 cuts it to 130.
    // A limit of 0 draws no sheen at all.
    if (sheen > 0) {
        svg += Rect(inset + 6, inset + 4, w - 2 * inset - 12, std::min((h - 2 * inset) * 0.42, sheen),
                    r * 0.8, Fill("#FFFFFF", 0.07));
    }
    return svg + Close();
}

// A plain rounded bar in white, for the engine to tint and fill.
std::string PillShapeSvg(double w, double h) {
    std::string svg = Open(w, h);
    // A radius of half the height makes both ends half circles, so a bar of 800 by 36 has ends of
    // radius 18. It has no margin because it has no stroke.
    svg += Rect(0, 0, w, h, h / 2, Fill("#FFFFFF"));
    return svg + Close();
}

// A panel with the usual sheen over its upper part.
std::string PanelSvg(double w, double h, double r, Palette::Rgb top, Palette::Rgb bottom, double opacity,
                     Palette::Rgb border, double borderWidth) {
    // The full height as limit never takes effect, since 42% of the panel is less, so this form
    // gives the plain 42% sheen.
    return PanelSvg(w, h, r, top, bottom, opacity, border, borderWidth, h);
}

std::string SeatCardSvg() {
    const double w = Layout::kSeatWidth;
    const double h = Layout::kSeatHeight;
    std::string svg = Open(w, h);
    svg += "<defs>" + Linear("card", {{0, "#FFFFFF"}, {1, C(Palette::kPanelShade)}}) + "</defs>\n";
    // The shadow lies lower and is slightly narrower than the card, so it shows mainly along the
    // bottom. Both shapes stay inside the seat's size from the layout.
    svg += Rect(6, 10, w - 12, h - 14, 30, Fill("#000000", 0.28));
    svg += Rect(4, 4, w - 8, h - 12, 30, Fill("url(#card)", 0.96) + " " + Stroke("#FFFFFF", 2));
    return svg + Close();
}

std::string ArrowUpSvg() {
    std::string svg = Open(56, 44);
    svg += "<defs>" + Linear("a", {{0, "#FFE082"}, {1, C(Palette::kGoldDeep)}}) + "</defs>\n";
    svg += Path("M28,4L52,30L38,30L38,40L18,40L18,30L4,30Z",
                Fill("url(#a)") + " " + Stroke("#FFFFFF", 2.5) + R"( stroke-linejoin="round")");
    return svg + Close();
}

std::string SelfMarkerSvg() {
    std::string svg = Open(54, 54);
    svg +=
        "<defs>" +
        Radial("s", {{0, "#FFF3C4"}, {0.6, C(Palette::kGold)}, {1, C(Palette::kGoldDeep)}}, 0.4, 0.35, 0.7) +
        "</defs>\n";
    svg += Circle(27, 27, 25, Fill(C(Palette::kInk)) + " " + Stroke("#FFFFFF", 2.5));
    // The star's centre is set 1.5 below the disc's. A five-pointed star reaches its full radius
    // upwards but only about 0.81 of it downwards, so an exact centre would look too high.
    svg += Path(StarPath(27, 28.5, 17, 7.5), Fill("url(#s)") + R"( stroke-linejoin="round")");
    return svg + Close();
}

std::string KnockedOutSvg() {
    std::string svg = Open(160, 160);
    svg += Circle(80, 80, 72, Fill("#1A1026", 0.6));
    svg += Circle(80, 80, 66, Fill("none") + " " + Stroke(C(Palette::kDanger), 9));
    // The same cross is drawn twice, wide in red and then thin in half-transparent white, which
    // gives the red strokes a bright core. Both paths must keep the same points.
    svg +=
        Path("M52,52L108,108M108,52L52,108", Stroke(C(Palette::kDanger), 16) + R"( stroke-linecap="round")");
    svg += Path("M52,52L108,108M108,52L52,108", Stroke("#FFFFFF", 5, 0.5) + R"( stroke-linecap="round")");
    return svg + Close();
}

std::string HeartSvg(double size, const std::string& fill, double opacity, bool shine) {
    std::string svg = Open(size, size);
    // The outline fills only 92% of its box in width, which leaves room for the white stroke
    // although the heart takes 0.98 of the picture.
    svg += Path(HeartPath(size / 2, size / 2 + 1, size * 0.98),
                Fill(fill, opacity) + " " + Stroke("#FFFFFF", 2, 0.9));
    if (shine) {
        // The rotation names the ellipse's own centre, so the shine tilts in place; without those
        // two numbers it would swing round the picture's top left corner.
        svg += R"(<ellipse cx=")" + N(size * 0.32) + R"(" cy=")" + N(size * 0.3) + R"(" rx=")" +
               N(size * 0.1) + R"(" ry=")" + N(size * 0.06) + R"~(" transform="rotate(-35 )~" +
               N(size * 0.32) + " " + N(size * 0.3) +
               R"~()" fill="#FFFFFF" fill-opacity="0.6"/>)~"
               "\n";
    }
    return svg + Close();
}

std::string PillSvg(double w, double h, Palette::Rgb top, Palette::Rgb bottom) {
    std::string svg = Open(w, h);
    svg += "<defs>" + Linear("pill", {{0, C(top)}, {1, C(bottom)}}) + "</defs>\n";
    // Shadow, body and gloss take their sizes from the pill's height. For 280 by 96 the body is 96
    // - 7 = 89 high with ends of 44.5, and the gloss is 33.82 high, with a radius of half that, so
    // it keeps round ends at other sizes too.
    svg += Rect(2, 5, w - 4, h - 6, (h - 6) / 2, Fill("#000000", 0.3));
    svg += Rect(2, 2, w - 4, h - 7, (h - 7) / 2, Fill("url(#pill)") + " " + Stroke("#FFFFFF", 2.5, 0.85));
    svg += Rect(12, 6, w - 24, (h - 7) * 0.38, (h - 7) * 0.19, Fill("#FFFFFF", 0.25));
    return svg + Close();
}

std::string ClassicFrameSvg() {
    // The picture has the size of the board art, so laid over the board at the same place its line
    // falls on the frame.
    std::string svg = Open(kArt, kArt);
    const std::string gold = C(Palette::kGold);
    svg += Rect(10, 10, kArt - 20, kArt - 20, 24, Fill("none") + " " + Stroke(gold, 3, 0.9));
    for (const auto& [x, y] : {std::pair{10.0, 10.0}, std::pair{kArt - 10, 10.0}, std::pair{10.0, kArt - 10},
                               std::pair{kArt - 10, kArt - 10}}) {
        svg += Path(StarPath(x, y, 14, 5, 4, -90), Fill(gold) + " " + Stroke(C(Palette::kGoldDeep), 1.5));
    }
    for (const double m : {kArt / 2}) {
        for (const auto& [x, y] :
             {std::pair{m, 10.0}, std::pair{m, kArt - 10}, std::pair{10.0, m}, std::pair{kArt - 10, m}}) {
            svg += Path(StarPath(x, y, 9, 3.5, 4, -90), Fill(gold));
        }
    }
    return svg + Close();
}

std::string HomeEffectSvg() {
    std::string svg = Open(440, 440);
    svg +=
        "<defs>" +
        RadialFade("burst", {{0, "#FFF8D6", 1}, {0.35, C(Palette::kGold), 0.85}, {1, C(Palette::kGold), 0}}) +
        RadialFade("core", {{0, "#FFFFFF", 0.95}, {1, C(Palette::kGold), 0}}) + "</defs>\n";
    std::string rays;
    const int count = 18;
    for (int i = 0; i < count; ++i) {
        // Eighteen rays start 20 degrees apart. Each spans 10 * 0.55 = 5.5 degrees, which leaves
        // 14.5 degrees open before the next. They reach 215 from the centre (220, 220) and so stay
        // inside the picture.
        const double a = i * 2 * kPi / count;
        const double b = a + kPi / count * 0.55;
        rays += "M220,220L" + N(220 + 215 * std::cos(a)) + std::string(",") + N(220 + 215 * std::sin(a)) +
                "L" + N(220 + 215 * std::cos(b)) + std::string(",") + N(220 + 215 * std::sin(b)) + "Z";
    }
    svg += Path(rays, Fill("url(#burst)"));
    svg += Circle(220, 220, 120, Fill("url(#core)"));
    svg += Path(StarPath(220, 226, 92, 40), Fill(C(Palette::kGold), 0.35));
    return svg + Close();
}

// A round button of the top bar with its white icon.
std::string ButtonSvg(const std::string& icon) {
    // The icon is a fragment without its own svg element, drawn for this picture's 84 by 84 with
    // its middle at (42, 42). It goes in last, over the disc.
    std::string svg = Open(84, 84);
    svg += "<defs>" + Linear("b", {{0, "#6A4FD8"}, {1, "#2E1C82"}}) + "</defs>\n";
    svg += Circle(42, 45, 38, Fill("#000000", 0.3));
    svg += Circle(42, 42, 38, Fill("url(#b)") + " " + Stroke(C(Palette::kGold), 3));
    svg += icon;
    return svg + Close();
}

std::string GearIcon() {
    std::string d;
    const int teeth = 8;
    // Sixteen steps of 22.5 degrees alternate between the tooth radius 22 and the gap radius 16.
    // Each step sets two points, 11 degrees before and after its middle, so tooth and gap are 22
    // degrees wide and the half degree between them makes the tooth's flank almost straight
    // outwards.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i * 180.0 / teeth - 11) * kPi / 180;
        const double a1 = (i * 180.0 / teeth + 11) * kPi / 180;
        const double r = i % 2 == 0 ? 22 : 16;
        Point(d, i == 0 ? 'M' : 'L', 42 + r * std::cos(a0), 42 + r * std::sin(a0));
        Point(d, 'L', 42 + r * std::cos(a1), 42 + r * std::sin(a1));
    }
    return Path(d + "Z", Fill("#FFFFFF")) + Circle(42, 42, 7.5, Fill("#3A26A0"));
}

std::string RefreshIcon() {
    return Path("M58,30A20,20 0 1 0 62,46",
                Fill("none") + " " + Stroke("#FFFFFF", 6.5) + R"( stroke-linecap="round")") +
           Path("M50,22L63,28L55,40Z",
                Fill("#FFFFFF") + " " + Stroke("#FFFFFF", 3) + R"( stroke-linejoin="round")");
}

std::string PointsIcon() {
    return Path("M28,24L56,24L55,36C54,46 48,52 42,53C36,52 30,46 29,36Z", Fill("#FFFFFF")) +
           Path("M28,28C20,28 20,40 30,42M56,28C64,28 64,40 54,42",
                Fill("none") + " " + Stroke("#FFFFFF", 3.5)) +
           Rect(38, 52, 8, 8, 1, Fill("#FFFFFF")) + Rect(31, 60, 22, 6, 2, Fill("#FFFFFF"));
}

std::string NetworkSvg(int level) {
    std::string svg = Open(72, 72);
    svg += Circle(36, 36, 34, Fill("#120B33", 0.55));
    // The level sets both the number of lit bars and their colour: one bar is red, two are gold,
    // three and four are green. Level 0 lights none and gets a red cross, so it does not depend on
    // colour alone.
    const std::string on = level <= 1 ? C(Palette::kDanger) : (level == 2 ? C(Palette::kGold) : "#5BE37D");
    for (int bar = 0; bar < 4; ++bar) {
        // The bars are 10, 18, 26 and 34 high. Subtracting the height from 54 puts their feet on
        // one line, since a rectangle's y is its top edge.
        const double h = 10 + bar * 8;
        const bool lit = bar < level;
        svg += Rect(15 + bar * 12, 54 - h, 8, h, 2.5, lit ? Fill(on) : Fill("#FFFFFF", 0.25));
    }
    if (level == 0) {
        svg +=
            Path("M46,14L58,26M58,14L46,26", Stroke(C(Palette::kDanger), 4) + R"( stroke-linecap="round")");
    }
    return svg + Close();
}

std::string BackgroundSvg() {
    const double w = Layout::kScreenWidth;
    const double h = Layout::kScreenHeight;
    std::string svg = Open(w, h);
    svg += "<defs>" +
           Linear("sky", {{0, C(Palette::kScreenTop)}, {0.55, "#1E1352"}, {1, C(Palette::kScreenBottom)}}) +
           RadialFade("light", {{0, "#7C5CFF", 0.45}, {1, "#7C5CFF", 0}}) + "</defs>\n";
    svg += Rect(0, 0, w, h, 0, Fill("url(#sky)"));
    svg += Circle(w / 2, h * 0.5, 720, Fill("url(#light)"));
    // Faint dice pips scattered over the backdrop.
    std::string dots;
    // A fixed seed and unsigned arithmetic, which wraps on overflow by rule, give the same dots on
    // each run. The low eight bits are shifted away because they repeat quickly in this kind of
    // generator. With a 32-bit unsigned, the first step from 7 gives 3429651764, shifted 13397077,
    // and the remainder by 1080 puts the first dot at x = 757.
    unsigned seed = 7;
    for (int i = 0; i < 90; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % 1080;
        seed = seed * 1103515245u + 12345u;
        const double y = (seed >> 8) % 1920;
        seed = seed * 1103515245u + 12345u;
        const double r = 2 + (seed >> 8) % 5;
        // The three draws above are for x, y and radius, and the opacity reuses the third number,
        // so adding a draw would move all the later dots. Radii run from 2 to 6 and opacities from
        // 0.05 to 0.1.
        dots += Circle(x, y, r, Fill("#FFFFFF", 0.05 + ((seed >> 12) % 6) * 0.01));
    }
    svg += dots;
    return svg + Close();
}

std::string FireCrackersSvg() {
    std::string svg = Open(1080, 1080);
    const Palette::Rgb colours[] = {Palette::kGold, Palette::Seats()[0].lite, Palette::Seats()[2].lite,
                                    Palette::Seats()[3].lite, 0xFFFFFF};
    const std::pair<double, double> bursts[] = {{260, 300}, {800, 260}, {540, 620}, {200, 800}, {880, 780}};
    int n = 0;
    for (const auto& [cx, cy] : bursts) {
        const int rays = 16;
        for (int i = 0; i < rays; ++i) {
            // A burst has sixteen rays 22.5 degrees apart, and the added n * 0.3 radians, about 17
            // degrees for each burst, keeps neighbours from looking like copies. Lengths cycle
            // through 120, 145 and 170. With the spark beyond its end the longest ray reaches 170
            // + 14 + 6 = 190, which fits between the outermost centres, 200 and 880, and the
            // edges.
            const double a = i * 2 * kPi / rays + n * 0.3;
            const double r0 = 30;
            const double r1 = 120 + (i % 3) * 25;
            const std::string colour = C(colours[static_cast<std::size_t>((i + n) % 5)]);
            std::string ray;
            Point(ray, 'M', cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            Point(ray, 'L', cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            svg += Path(ray, Stroke(colour, 5, 0.9) + R"( stroke-linecap="round")");
            svg += Circle(cx + (r1 + 14) * std::cos(a), cy + (r1 + 14) * std::sin(a), 6, Fill(colour));
        }
        ++n;
    }
    return svg + Close();
}

std::string CloseIcon(double size) {
    std::string svg = Open(size, size);
    const double m = size / 2;
    svg += Circle(m, m, m - 2, Fill(C(Palette::kDanger)) + " " + Stroke("#FFFFFF", 3));
    // The cross runs from 0.3 to 0.7 of the size in both directions, so a button of 100 has it
    // from 30 to 70 with strokes 10 wide, and smaller buttons keep the same proportions.
    const double a = size * 0.3;
    svg += Path(std::string("M") + N(a) + std::string(",") + N(a) + std::string("L") + N(size - a) +
                    std::string(",") + N(size - a) + std::string("M") + N(size - a) + "," + N(a) +
                    std::string("L") + N(a) + std::string(",") + N(size - a),
                Stroke("#FFFFFF", size * 0.1) + R"( stroke-linecap="round")");
    return svg + Close();
}

std::string SelectionPanelSvg() {
    std::string svg = Open(640, 180);
    svg += "<defs>" + Linear("p", {{0, "#3B2A8C"}, {1, "#1E1352"}}) + "</defs>\n";
    // The body ends at y = 160, and the dip from x = 344 over (320, 178) to 296 is a tail in the
    // middle of the width, which points down at the place the popup belongs to. The picture is 180
    // high to make room for it.
    svg += Path(
        "M30,4H610A26,26 0 0 1 636,30V134A26,26 0 0 1 610,160H344L320,178L296,160H30A26,26 0 0 1 "
        "4,134V30A26,26 0 0 1 30,4Z",
        Fill("url(#p)", 0.96) + " " + Stroke(C(Palette::kGold), 3));
    return svg + Close();
}

// The notices' icons by type.
std::string NoticeIcon(const std::string& kind) {
    std::string svg = Open(96, 96);
    if (kind == "heart") {
        svg += Path(HeartPath(48, 50, 84), Fill(C(Palette::kDanger)) + " " + Stroke("#FFFFFF", 3));
    } else if (kind == "dice") {
        svg += Rect(12, 12, 72, 72, 16, Fill("#FFFFFF") + " " + Stroke("#B9B1CC", 3));
        for (const auto& [x, y] : {std::pair{32.0, 32.0}, std::pair{48.0, 48.0}, std::pair{64.0, 64.0}}) {
            svg += Circle(x, y, 7, Fill(C(Palette::kInk)));
        }
    } else if (kind == "warning") {
        svg += Path("M48,8L90,84H6Z",
                    Fill(C(Palette::kGold)) + " " + Stroke("#FFFFFF", 3) + R"( stroke-linejoin="round")");
        svg += Rect(44, 32, 8, 28, 4, Fill(C(Palette::kInk))) + Circle(48, 71, 5, Fill(C(Palette::kInk)));
    } else {
        // The remaining kinds share a disc. Only "info" and "error" are tested, so "success" and
        // also an unknown word end up with the first seat's colour and a tick.
        const Palette::Rgb colour = kind == "info"
                                        ? Palette::Seats()[2].base
                                        : (kind == "error" ? Palette::kDanger : Palette::Seats()[0].base);
        svg += Circle(48, 48, 42, Fill(C(colour)) + " " + Stroke("#FFFFFF", 3));
        if (kind == "info") {
            svg += Circle(48, 28, 6, Fill("#FFFFFF")) + Rect(43, 40, 10, 34, 5, Fill("#FFFFFF"));
        } else if (kind == "error") {
            svg += Path("M32,32L64,64M64,32L32,64", Stroke("#FFFFFF", 9) + R"( stroke-linecap="round")");
        } else {
            svg += Path("M28,50L42,64L68,34", Fill("none") + " " + Stroke("#FFFFFF", 9) +
                                                  R"( stroke-linecap="round" stroke-linejoin="round")");
        }
    }
    return svg + Close();
}

// The loader's busy wheel: twelve gold beads that fade round the ring, so that turning it reads as motion.
std::string LoaderWheelSvg() {
    const double size = 170;
    const double m = size / 2;
    std::string svg = Open(size, size);
    svg += Circle(m, m, 78, Fill("#120B33", 0.35));
    const int beads = 12;
    for (int i = 0; i < beads; ++i) {
        const double a = (-90 + i * 360.0 / beads) * kPi / 180;
        // Fades from 1 for the top bead to 1/12 for the last, going clockwise; the bead's radius
        // falls with it from 13 to 7.5 and its opacity from 1 to 0.31. The cast matters: dividing
        // two integers would give 0 for all twelve beads, and they would look alike.
        const double fade = 1 - i / static_cast<double>(beads);
        svg += Circle(m + 58 * std::cos(a), m + 58 * std::sin(a), 7 + 6 * fade,
                      Fill(C(Palette::kGold), 0.25 + 0.75 * fade) + " " + Stroke("#FFFFFF", 1.5, 0.6 * fade));
    }
    svg += Circle(m, m, 26, Fill(C(Palette::kInk)) + " " + Stroke(C(Palette::kGold), 3));
    svg += Path(StarPath(m, m + 1.5, 16, 7), Fill(C(Palette::kGold)));
    return svg + Close();
}

// Text drawn into the art itself, for the pictures that carry their own words (banners, the result's
// button); the labels of the screens are the engine's.
std::string Caption(double x, double y, double size, const std::string& fill, const std::string& text,
                    const std::string& more = "") {
    // The x is the middle of the text and the y its baseline, so a caller that wants words centred
    // in height has to add part of the letter height. The text goes in as it is, so characters
    // with a meaning in XML must already be escaped.
    return R"(<text x=")" + N(x) + R"(" y=")" + N(y) +
           R"(" font-family="DejaVu Sans" font-weight="bold" font-size=")" + N(size) +
           R"(" text-anchor="middle" fill=")" + fill + R"(" )" + more + ">" + text + "</text>\n";
}

// The screens' backdrop over the board: the game's night sky, and a halo of the four seat colours round
// the middle of the screen, where the matchmaking screen counts the players.
std::string MatchmakingBackgroundSvg() {
    std::string svg = BackgroundSvg();
    // Reopens the finished backdrop by dropping its closing tag, so more can be added to the same
    // picture. The ids defined from here on must not repeat the backdrop's "sky" and "light".
    svg.erase(svg.size() - Close().size());
    const double cx = Layout::kScreenWidth / 2;
    const double cy = Layout::kScreenHeight / 2 - 60;
    svg += "<defs>" + RadialFade("halo", {{0, "#FFFFFF", 0.16}, {1, "#FFFFFF", 0}}) + "</defs>\n";
    svg += Circle(cx, cy, 330, Fill("url(#halo)"));
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        // A seat has a quarter of the circle less 6 degrees at both ends, so its arc spans 78
        // degrees with gaps of 12. Seat 0 runs from -84 to -6 degrees, the top right quarter, and
        // the others follow clockwise. The round caps use 7 pixels of each side of a gap, which is
        // about 31 pixels long at this radius.
        const double a0 = (-90 + k * 90 + 6) * kPi / 180;
        const double a1 = (-90 + (k + 1) * 90 - 6) * kPi / 180;
        const double r = 150;
        std::string d;
        Point(d, 'M', cx + r * std::cos(a0), cy + r * std::sin(a0));
        d += "A" + N(r) + "," + N(r) + " 0 0 1 " + N(cx + r * std::cos(a1)) + "," + N(cy + r * std::sin(a1));
        svg += Path(d, Fill("none") + " " + Stroke(C(SeatColour(k).base), 14) + R"( stroke-linecap="round")");
    }
    svg += Circle(cx, cy, 128, Fill("#1B1247", 0.85) + " " + Stroke(C(Palette::kGold), 3));
    return svg + Close();
}

// A seat's box on the matchmaking screen: a card with a gold ring where the avatar sits and a plate for
// the name and the entry amount.
std::string SeatBoxSvg() {
    const double w = 280;
    const double h = 380;
    std::string svg = Open(w, h);
    svg += "<defs>" + Linear("card", {{0, "#4A36A8"}, {1, "#1E1352"}}) +
           Linear("plate", {{0, "#2B1B6B"}, {1, "#120B33"}}) + "</defs>\n";
    svg += Rect(6, 10, w - 12, h - 14, 30, Fill("#000000", 0.3));
    svg += Rect(4, 4, w - 8, h - 12, 30, Fill("url(#card)") + " " + Stroke(C(Palette::kGold), 3));
    // The plate starts at y = 238, just under the ring, whose stroke ends at 130 + 104 + 2.5 =
    // 236.5, and it stops at 356, inside the card's lower edge at 372.
    svg += Rect(14, 238, w - 28, h - 262, 20, Fill("url(#plate)", 0.9));
    svg += Circle(w / 2, 130, 104, Fill("#120B33", 0.5) + " " + Stroke(C(Palette::kGold), 5));
    return svg + Close();
}

// An empty seat while the pool searches: the word and its dots under the picture's place, where the
// searching animation turns its ring and passes faces.
std::string SearchingSvg() {
    const double w = 280;
    // The size equals that of the seat's box, so the word and dots fall on the place of the plate
    // when both are laid over each other.
    std::string svg = Open(w, 380);
    svg += Caption(w / 2, 304, 30, "#FFFFFF", "Searching", R"(fill-opacity="0.8")");
    for (int i = 0; i < 3; ++i) {
        // Three dots at x = 116, 140 and 164, centred under the word, with opacities 0.5, 0.75 and
        // 1.
        svg += Circle(w / 2 - 24 + 24 * i, 334, 6, Fill(C(Palette::kGold), 0.5 + 0.25 * i));
    }
    return svg + Close();
}

// The searching animation's ring, drawn to turn: a dashed circle with a gold sweep on one side.
std::string SearchingRingSvg() {
    const double size = 200;
    const double c = size / 2;
    std::string svg = Open(size, size);
    svg += Circle(c, c, 92,
                  Fill("none") + " " + Stroke("#FFFFFF", 5, 0.45) +
                      R"( stroke-dasharray="18 12" stroke-linecap="round")");
    // The sweep starts at the top of the circle, y = 100 - 92 = 8, and goes 60 degrees clockwise.
    // Sine gives x and the subtracted cosine gives y because the angle is measured from the top;
    // the end is about (179.67, 54), on the same circle as the dashes.
    svg += Path(
        "M" + N(c) + ",8A92,92 0 0 1 " + N(c + 92 * std::sin(kPi / 3)) + "," + N(c - 92 * std::cos(kPi / 3)),
        Fill("none") + " " + Stroke(C(Palette::kGold), 7) + R"( stroke-linecap="round")");
    return svg + Close();
}

std::string BackIcon() {
    return Path("M52,26L32,42L52,58", Fill("none") + " " + Stroke("#FFFFFF", 7) +
                                          R"( stroke-linecap="round" stroke-linejoin="round")");
}

// A result panel's backdrop: the board dimmed, a card for the standing, and rays behind the banner.
std::string ResultBackgroundSvg() {
    const double w = Layout::kScreenWidth;
    const double h = Layout::kScreenHeight;
    std::string svg = Open(w, h);
    svg += "<defs>" + Linear("card", {{0, "#3B2A8C"}, {1, "#160E3D"}}) +
           RadialFade("rays", {{0, C(Palette::kGold), 0.5}, {1, C(Palette::kGold), 0}}) + "</defs>\n";
    svg += Rect(0, 0, w, h, 0, Fill("#07041A", 0.88));
    std::string rays;
    const double cx = w / 2;
    const double cy = 330;
    // Sixteen wedges 22.5 degrees apart, each 11.25 * 0.6 = 6.75 degrees wide. With a reach of 520
    // round y = 330 the upper ones leave the picture and are cut there, and the card painted next
    // covers the lower ones from y = 490 down.
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * kPi / 16;
        const double b = a + kPi / 16 * 0.6;
        rays += "M" + N(cx) + "," + N(cy) + "L" + N(cx + 520 * std::cos(a)) + "," +
                N(cy + 520 * std::sin(a)) + "L" + N(cx + 520 * std::cos(b)) + "," +
                N(cy + 520 * std::sin(b)) + "Z";
    }
    svg += Path(rays, Fill("url(#rays)"));
    // The card holds the column heads in its top band, four rows and the button.
    svg += Rect(40, 490, w - 80, 880, 44, Fill("url(#card)", 0.97) + " " + Stroke(C(Palette::kGold), 4));
    svg += Rect(52, 502, w - 104, 76, 32, Fill("#FFFFFF", 0.08));
    return svg + Close();
}

// A banner: a ribbon with its words and, for a win, a trophy over it.
std::string BannerSvg(const std::string& words, Palette::Rgb top, Palette::Rgb bottom, bool trophy) {
    const double w = 900;
    const double h = 360;
    std::string svg = Open(w, h);
    svg += "<defs>" + Linear("rib", {{0, C(top)}, {1, C(bottom)}}) +
           Linear("cup", {{0, "#FFF3C4"}, {0.5, C(Palette::kGold)}, {1, C(Palette::kGoldDeep)}}) +
           "</defs>\n";
    // The upper part depends on the result, while ribbon and words are the same for both. Without
    // a trophy a grey disc with a star takes its place, so the banner keeps its height and the
    // words their position.
    if (trophy) {
        svg += Path("M370,40H530V90C530,150 490,190 450,192C410,190 370,150 370,90Z",
                    Fill("url(#cup)") + " " + Stroke("#FFFFFF", 3));
        svg += Path("M372,60C320,60 320,130 384,140M528,60C580,60 580,130 516,140",
                    Fill("none") + " " + Stroke(C(Palette::kGold), 10));
        svg += Rect(432, 190, 36, 24, 4, Fill(C(Palette::kGoldDeep))) +
               Rect(400, 210, 100, 22, 6, Fill("url(#cup)"));
        svg += Path(StarPath(450, 100, 30, 13), Fill("#FFFFFF", 0.85));
    } else {
        svg += Circle(450, 120, 80, Fill("#120B33", 0.6) + " " + Stroke("#9C94B8", 5));
        svg += Path(StarPath(450, 124, 48, 20), Fill("#9C94B8", 0.8));
    }
    // The two ribbon ends are painted before the band, which starts at x = 90 and ends at 810 and
    // so covers their inner edges. They look folded behind it only in this order.
    svg += Path("M40,240L120,228L100,276L120,322L20,322L46,282Z", Fill(C(bottom)));
    svg += Path("M860,240L780,228L800,276L780,322L880,322L854,282Z", Fill(C(bottom)));
    svg += Rect(90, 216, 720, 96, 18, Fill("url(#rib)") + " " + Stroke("#FFFFFF", 3, 0.9));
    svg +=
        Caption(450, 282, 54, "#FFFFFF", words, R"(stroke="#000000" stroke-opacity="0.25" stroke-width="2")");
    return svg + Close();
}

// The rows of a standing, in white so that each row's colours tint them.
std::string RowSvg() {
    std::string svg = Open(960, 130);
    svg += "<defs>" + Linear("row", {{0, "#FFFFFF"}, {1, "#D9D4E6"}}) + "</defs>\n";
    svg += Rect(4, 8, 952, 118, 32, Fill("#000000", 0.25));
    svg += Rect(4, 4, 952, 116, 32, Fill("url(#row)"));
    return svg + Close();
}

std::string RowOutlineSvg() {
    std::string svg = Open(960, 100);
    svg += Rect(3, 3, 954, 94, 28, Fill("none") + " " + Stroke("#FFFFFF", 4));
    return svg + Close();
}

std::string PillWithWords(double w, double h, Palette::Rgb top, Palette::Rgb bottom, const std::string& words,
                          const std::string& ink) {
    // Reuses the plain pill and reopens it for the words. The baseline lies 0.14 of the height
    // below the middle, which centres capital letters of 0.36 of the height: for 140 that is a
    // font size of 50.4 on the baseline 89.6.
    std::string svg = PillSvg(w, h, top, bottom);
    svg.erase(svg.size() - Close().size());
    svg += Caption(w / 2, h / 2 + h * 0.14, h * 0.36, ink, words);
    return svg + Close();
}

// The game's mark on the splash: a board tile with the four seat colours round its home triangle, in the
// board's palette and gold frame.
std::string SplashMarkSvg() {
    const double size = 440;
    const double m = size / 2;
    std::string svg = Open(size, size);
    svg += "<defs>" + Shadow("drop", 10, 8, 0.45);
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        svg += Linear("q" + std::to_string(k), {{0, C(SeatColour(k).lite)}, {1, C(SeatColour(k).base)}}, 0, 0,
                      1, 1);
    }
    // The shadow filter is set on the group, so it is made from the outline of the whole mark. On
    // single shapes, the quadrants and triangles would cast shadows on one another.
    svg += "</defs>\n<g filter=\"url(#drop)\">\n";
    svg += Rect(20, 20, size - 40, size - 40, 64, Fill("#FFFFFF") + " " + Stroke(C(Palette::kGold), 10));
    // Quadrants in the board's order round the tile: green top left, then yellow, blue and red.
    const double q = (size - 80) / 2 - 6;
    // With a size of 440 a quadrant is 174 wide. The left ones run from 40 to 214 and the right
    // ones from 226 to 400, which leaves a white strip of 12 between them and equal margins
    // outside.
    const double corners[4][2] = {{40, 40}, {m + 6, 40}, {m + 6, m + 6}, {40, m + 6}};
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        const double x = corners[k][0];
        const double y = corners[k][1];
        svg += Rect(x, y, q, q, 40, Fill("url(#q" + std::to_string(k) + ")"));
        svg += Circle(x + q / 2, y + q / 2, q * 0.3, Fill("#FFFFFF", 0.92));
        svg += Circle(x + q / 2, y + q / 2, q * 0.17,
                      Fill(C(SeatColour(k).base)) + " " + Stroke(C(SeatColour(k).deep), 4));
    }
    // The home in the middle: four triangles meeting at the centre, inside a white diamond.
    const double h = 70;
    // The diamond reaches 80 from the centre and the triangles 70, so a white border remains round
    // them.
    std::string diamond;
    Point(diamond, 'M', m, m - h - 10);
    Point(diamond, 'L', m + h + 10, m);
    Point(diamond, 'L', m, m + h + 10);
    Point(diamond, 'L', m - h - 10, m);
    svg += Path(diamond + "Z", Fill("#FFFFFF") + " " + Stroke(C(Palette::kGold), 5));
    const double tips[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        // Each colour's triangle faces its own quadrant: from the tip before it round to its own.
        const int before = (k + 3) % 4;
        std::string d;
        Point(d, 'M', m, m);
        Point(d, 'L', m + tips[before][0] * h, m + tips[before][1] * h);
        Point(d, 'L', m + tips[k][0] * h, m + tips[k][1] * h);
        svg += Path(d + "Z", Fill(C(SeatColour(k).base)));
    }
    svg += Path(StarPath(m, m + 2, 26, 11), Fill("#FFFFFF") + " " + Stroke(C(Palette::kGold), 3));
    svg += "</g>\n";
    return svg + Close();
}

// The word under the mark, one letter in each seat colour, as the web lobby writes it.
std::string SplashWordSvg() {
    std::string svg = Open(640, 190);
    const char* letters[] = {"L", "U", "D", "O"};
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        // The four letters stand 140 apart from x = 110 to 530, so their middle is 320, half the
        // width. The paint order puts the white outline under the fill; otherwise the inner half
        // of the stroke would thin the letters.
        svg += Caption(110 + 140 * k, 150, 156, C(SeatColour(k).base), letters[k],
                       R"(stroke="#FFFFFF" stroke-width="7" paint-order="stroke")");
    }
    return svg + Close();
}

// The lines of the tournament's bracket: each first match's pair joined and led up to its side of the
// final. Drawn for the lobby's layout, from 240 above the screen's middle to 80 below it.
std::string BracketSvg() {
    std::string svg = Open(1000, 320);
    // These two hide the board's X and Y inside this function. They take positions measured from
    // the screen's middle with y upwards and give picture pixels: x = 0 becomes 500, y = 240
    // becomes the top edge 0 and y = -80 the bottom edge 320.
    const auto X = [](double x) { return x + 500; };
    const auto Y = [](double y) { return 240 - y; };
    std::string d;
    // The sign mirrors one set of numbers to both halves. On the right the first line goes from
    // (890, 320) up to 200, across to 630 and down again. The second rises from its middle, 760,
    // since 260 is halfway between 390 and 130, then turns in to 700 and runs up to the top edge.
    for (const double side : {-1.0, 1.0}) {
        const double outer = 390 * side;
        const double inner = 130 * side;
        const double middle = 260 * side;
        const double final = 200 * side;
        Point(d, 'M', X(outer), Y(-80));
        Point(d, 'L', X(outer), Y(40));
        Point(d, 'L', X(inner), Y(40));
        Point(d, 'L', X(inner), Y(-80));
        Point(d, 'M', X(middle), Y(40));
        Point(d, 'L', X(middle), Y(140));
        Point(d, 'L', X(final), Y(140));
        Point(d, 'L', X(final), Y(240));
    }
    svg += Path(d, Fill("none") + " " + Stroke(C(Palette::kGold), 6, 0.55) +
                       R"( stroke-linecap="round" stroke-linejoin="round")");
    return svg + Close();
}

std::string DimSvg(double opacity) {
    std::string svg = Open(Layout::kScreenWidth, Layout::kScreenHeight);
    svg += Rect(0, 0, Layout::kScreenWidth, Layout::kScreenHeight, 0, Fill("#07041A", opacity));
    return svg + Close();
}

// A badge of a tournament cell: a coloured disc with a mark.
std::string BadgeSvg(Palette::Rgb colour, bool tick) {
    std::string svg = Open(70, 70);
    svg += Circle(35, 37, 31, Fill("#000000", 0.3));
    svg += Circle(35, 35, 31, Fill(C(colour)) + " " + Stroke("#FFFFFF", 4));
    if (tick) {
        svg += Path("M20,36L31,47L51,25", Fill("none") + " " + Stroke("#FFFFFF", 7) +
                                              R"( stroke-linecap="round" stroke-linejoin="round")");
    } else {
        svg += Path("M23,23L47,47M47,23L23,47", Stroke("#FFFFFF", 7) + R"( stroke-linecap="round")");
    }
    return svg + Close();
}

std::string CrossOutSvg() {
    std::string svg = Open(180, 180);
    svg += Circle(90, 90, 84, Fill("#120B33", 0.55));
    svg +=
        Path("M40,40L140,140M140,40L40,140", Stroke(C(Palette::kDanger), 16) + R"( stroke-linecap="round")");
    return svg + Close();
}

std::string WatchSvg() {
    // The eye is added to the reopened pill. Its pupil takes the pill's lower colour, so it looks
    // like a hole in the white; a new pill colour needs the same value there.
    std::string svg = PillSvg(120, 60, 0x6A4FD8, 0x2E1C82);
    svg.erase(svg.size() - Close().size());
    svg += Path("M34,29C44,17 76,17 86,29C76,41 44,41 34,29Z", Fill("#FFFFFF"));
    svg += Circle(60, 29, 7, Fill("#2E1C82"));
    return svg + Close();
}

std::string ConfettiSvg() {
    std::string svg = Open(300, 300);
    const Palette::Rgb colours[] = {Palette::kGold, Palette::Seats()[0].base, Palette::Seats()[1].base,
                                    Palette::Seats()[2].base, Palette::Seats()[3].base};
    // The same generator as the backdrop's dots, with three draws for a piece: place, height and
    // turn. Centres stay between 10 and 289, and as half a piece's diagonal is about 7.6, none is
    // cut at the edge. Turns below 180 degrees suffice, because a rectangle looks the same after
    // half a turn.
    unsigned seed = 11;
    for (int i = 0; i < 36; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = 10 + (seed >> 8) % 280;
        seed = seed * 1103515245u + 12345u;
        const double y = 10 + (seed >> 8) % 280;
        seed = seed * 1103515245u + 12345u;
        const double turn = (seed >> 8) % 180;
        svg += R"(<rect x=")" + N(x - 7) + R"(" y=")" + N(y - 3) +
               R"(" width="14" height="6" rx="2" transform="rotate()" + N(turn) + " " + N(x) + " " + N(y) +
               ")\" " + Fill(C(colours[i % 5])) + "/>\n";
    }
    return svg + Close();
}

// The fair dice's seal on the result screen: a die, and on its corner a tick for a verified game or an
// exclamation mark for a warning.
std::string DiceSealSvg(bool verified) {
    std::string svg = Open(76, 76);
    svg += Rect(7, 9, 52, 52, 12, Fill("#000000", 0.28));
    svg += Rect(4, 4, 52, 52, 12, Fill("#FFFFFF") + " " + Stroke(C(Palette::kInk), 2.5));
    for (const double at : {17.0, 30.0, 43.0}) {
        svg += Circle(at, at, 5, Fill(C(Palette::kInk)));
    }
    const std::string colour = verified ? "#2E9E4F" : C(Palette::kDanger);
    // The small disc overlaps the die's lower right corner and just fits the picture: 56 + 18 +
    // 1.75 = 75.75 of 76. It is painted after the die to lie on top.
    svg += Circle(56, 56, 18, Fill(colour) + " " + Stroke("#FFFFFF", 3.5));
    const std::string round = R"( stroke-linecap="round" stroke-linejoin="round")";
    if (verified) {
        svg += Path("M47,56L54,63L65,50", Fill("none") + " " + Stroke("#FFFFFF", 5) + round);
    } else {
        svg += Path("M56,46L56,58", Stroke("#FFFFFF", 5) + round) + Circle(56, 65.5, 3, Fill("#FFFFFF"));
    }
    return svg + Close();
}

// The card of the dice's details: the panels' colours without their sheen, so that the long lines of
// hex digits lie on one even ground, and a gold rule under the title.
std::string DiceDetailsSvg() {
    const double w = 940;
    const double h = 980;
    std::string svg = Open(w, h);
    svg += "<defs>" + Linear("p", {{0, "#4A36A8"}, {1, "#1E1352"}}) + "</defs>\n";
    svg += Rect(8, 14, w - 16, h - 18, 44, Fill("#000000", 0.3));
    svg += Rect(3, 3, w - 6, h - 10, 44, Fill("url(#p)", 0.98) + " " + Stroke(C(Palette::kGold), 4));
    // The rule is a filled rectangle, 700 wide and centred, since 120 is left on either side.
    svg += Rect(120, 150, w - 240, 3, 1.5, Fill(C(Palette::kGold), 0.7));
    return svg + Close();
}

// The sign at the end of a pill that opens more.
std::string MoreSvg() {
    std::string svg = Open(44, 44);
    svg += Circle(22, 22, 19, Fill("#FFFFFF", 0.22) + " " + Stroke("#FFFFFF", 2.5));
    svg += Path("M18,12L28,22L18,32", Fill("none") + " " + Stroke("#FFFFFF", 4.5) +
                                          R"( stroke-linecap="round" stroke-linejoin="round")");
    return svg + Close();
}

}  // namespace

// The names are the contract with the rest of the program: "backdrop", "square_highlight" and
// "loader_wheel", for instance, are written out again where the sprites are set. A name changed
// here has to change there too, and nothing here notices a name added twice.
std::vector<GameArt::Asset> GameArt::All() {
    std::vector<Asset> art;
    const auto add = [&art](std::string name, std::string svg) {
        art.push_back({std::move(name), std::move(svg)});
    };
    add("board", BoardSvg());
    add("classic_frame", ClassicFrameSvg());
    // The names are built from the colour's key, as in "token_" plus key, so they follow the
    // palette and not the seat number.
    for (const Palette::SeatColor& colour : Palette::Seats()) {
        add(std::string("token_") + colour.key, TokenSvg(colour));
        add(std::string("score_") + colour.key, ScoreBadgeSvg(colour));
    }
    for (int face = 1; face <= 6; ++face) {
        add("dice_" + std::to_string(face), DiceFaceSvg(face));
    }
    add("dice_roll", DiceRollSvg());
    add("avatar", AvatarSvg());
    add("avatar_frame", RingSvg(148, 68, 10, 0.6));
    // The timer rings are white with no inner line, because the engine tints them and a second
    // line would be tinted as well.
    add("timer_ring", RingSvg(170, 79, 9, 0));
    add("countdown_ring", RingSvg(380, 178, 18, 0));
    add("square_highlight", SquareHighlightSvg());
    add("token_ring", TokenRingSvg());
    add("token_glow", GlowSvg(96, Palette::kGold, 0.9));
    add("turn_glow", GlowSvg(210, Palette::kGold, 0.8));
    add("turn_arrow", ArrowUpSvg());
    add("self_marker", SelfMarkerSvg());
    add("knocked_out", KnockedOutSvg());
    add("life_on", HeartSvg(38, C(Palette::kDanger), 1, true));
    add("life_off", HeartSvg(38, "#8E88A6", 0.45, false));
    add("seat_card", SeatCardSvg());
    add("timer_bar", PillShapeSvg(Layout::kMainTimerBarSize.x, Layout::kMainTimerBarSize.y));
    add("mover_tab", PillSvg(230, 44, 0xFFD54F, Palette::kGoldDeep));
    add("strip_panel", PanelSvg(Layout::kStrategyStripSize.x, Layout::kStrategyStripSize.y, 30, 0x2E1E78,
                                0x1B1247, 0.85, Palette::kGold, 2.5));
    add("prize_panel", PanelSvg(500, 108, 24, 0x3B2A8C, 0x24186B, 0.95, Palette::kGold, 3));
    add("counter_panel", PanelSvg(500, 108, 24, 0x3B2A8C, 0x24186B, 0.95, Palette::kGold, 3));
    add("home_effect", HomeEffectSvg());
    add("btn_settings", ButtonSvg(GearIcon()));
    add("btn_refresh", ButtonSvg(RefreshIcon()));
    add("btn_points", ButtonSvg(PointsIcon()));
    // Five pictures for levels 0 to 4, from the crossed-out state to all four bars lit.
    for (int level = 0; level <= 4; ++level) {
        add("network_" + std::to_string(level), NetworkSvg(level));
    }
    add("game_background", BackgroundSvg());
    // One even layer over the whole screen: a panel's sheen here would show as a band across it.
    add("backdrop", DimSvg(0.62));
    add("splash_mark", SplashMarkSvg());
    add("splash_word", SplashWordSvg());
    add("progress_track", PillShapeSvg(800, 36));
    add("notice_panel", PanelSvg(960, 150, 30, 0x3B2A8C, 0x1E1352, 0.94, Palette::kGold, 3));
    add("alert_panel", PanelSvg(880, 560, 40, 0x4A36A8, 0x1E1352, 0.97, Palette::kGold, 4, 130));
    add("settings_panel", PanelSvg(900, 1100, 44, 0x4A36A8, 0x1E1352, 0.97, Palette::kGold, 4));
    // Round: a straight sheen would stand out of the disc.
    add("countdown_panel", PanelSvg(440, 440, 220, 0x4A36A8, 0x1E1352, 0.95, Palette::kGold, 5, 0));
    add("selection_panel", SelectionPanelSvg());
    add("loader_panel", PanelSvg(520, 400, 40, 0x4A36A8, 0x1E1352, 0.97, Palette::kGold, 4, 130));
    add("loader_wheel", LoaderWheelSvg());
    add("btn_ok", PillSvg(280, 96, 0x66E08A, 0x17692F));
    add("btn_close", PillSvg(280, 96, 0xFF8A80, 0x9E1414));
    add("btn_x", CloseIcon(56));
    add("fire_crackers", FireCrackersSvg());
    // The screens around the board, by the names their layouts give their art.
    add("MatchmakingBackground", MatchmakingBackgroundSvg());
    add("SeatBox", SeatBoxSvg());
    add("Searching", SearchingSvg());
    add("ProfilePlaceholder", AvatarSvg());
    add("SearchingRing", SearchingRingSvg());
    // One face in each seat colour, shaded from the light tone to the deep one, with the key in
    // the name for the searching animation to choose from.
    for (int k = 0; k < Palette::kSeatColors; ++k) {
        const Palette::SeatColor& seat = SeatColour(k);
        add(std::string("SearchingAvatar_") + seat.key, AvatarSvg(C(seat.lite), C(seat.deep)));
    }
    add("Back", ButtonSvg(BackIcon()));
    add("Refresh", ButtonSvg(RefreshIcon()));
    add("ResultBackground", ResultBackgroundSvg());
    add("WinBanner", BannerSvg("YOU WON!", 0x66E08A, 0x17692F, true));
    add("TieBanner", BannerSvg("IT\u2019S A TIE!", 0x66E08A, 0x17692F, true));
    add("LoseBanner", BannerSvg("GAME OVER", 0x8E7CC3, 0x3B2A8C, false));
    add("RoundedRow", RowSvg());
    add("RowOutline", RowOutlineSvg());
    add("BackToLobby",
        PillWithWords(520, 140, 0xFFD54F, Palette::kGoldDeep, "BACK TO LOBBY", C(Palette::kInk)));
    add("SettingBackground", DimSvg(0.7));
    // The settings' sheen stays in the title's band, so that no row looks picked out.
    add("SettingPanel", PanelSvg(860, 760, 44, 0x4A36A8, 0x1E1352, 0.98, Palette::kGold, 4, 150));
    add("leave_panel", PanelSvg(860, 600, 44, 0x4A36A8, 0x1E1352, 0.98, Palette::kGold, 4, 150));
    add("Switch", PillSvg(180, 90, 0x66E08A, 0x17692F));
    add("GreenButton", PillSvg(340, 130, 0x66E08A, 0x17692F));
    add("RedButton", PillSvg(520, 130, 0xFF8A80, 0x9E1414));
    add("Close", CloseIcon(100));
    add("TournamentBackground", BackgroundSvg());
    add("TournamentBracket", BracketSvg());
    add("CountRing", RingSvg(360, 168, 20, 0));
    add("OutlineRing", RingSvg(220, 100, 10, 0.6));
    add("Qualified", BadgeSvg(0x2E9E4F, true));
    add("Eliminated", BadgeSvg(Palette::kDanger, false));
    add("CrossOut", CrossOutSvg());
    add("Watch", WatchSvg());
    add("TournamentWon", BannerSvg("CHAMPION!", 0x66E08A, 0x17692F, true));
    add("TournamentLost", BannerSvg("KNOCKED OUT", 0x8E7CC3, 0x3B2A8C, false));
    add("MatchOver", BannerSvg("MATCH OVER", 0x6A4FD8, 0x2E1C82, true));
    add("Confetti", ConfettiSvg());
    add("Button", PillSvg(560, 130, 0x6A4FD8, 0x2E1C82));
    // Pairs the sprite's name with the word NoticeIcon tests for. A misspelt word would not fail
    // but come out as the success icon, since that is the function's last branch.
    for (const auto& [name, kind] :
         {std::pair{"heart_SP", "heart"}, std::pair{"dice_SP", "dice"}, std::pair{"warning_SP", "warning"},
          std::pair{"info_SP", "info"}, std::pair{"error_SP", "error"}, std::pair{"success_SP", "success"}}) {
        add(name, NoticeIcon(kind));
    }
    // The fair dice's badge on the result screen, and its details.
    add("DiceBadgeVerified", PillSvg(640, 104, 0x66E08A, 0x17692F));
    add("DiceBadgeWarning", PillSvg(640, 104, 0xFF8A80, 0x9E1414));
    add("DiceBadgeUnchecked", PillSvg(640, 104, 0x8E7CC3, 0x3B2A8C));
    add("DiceSealVerified", DiceSealSvg(true));
    add("DiceSealWarning", DiceSealSvg(false));
    add("DiceBadgeMore", MoreSvg());
    add("DiceDetailsPanel", DiceDetailsSvg());
    return art;
}
