/*
 * Lays finished rides out as a grid of levels against bikes, as a text table for one frame rate or
 * as an HTML page with a table for each rate. Both walk the levels and bikes of the setup, look
 * each ride up with Find and hold its share of time left against the low and high ends of the
 * band. Along the way they pick the slowest and fastest bike of the level. Both apply the same
 * rules in separate loops, so a change to what counts as outside the band or as slowest belongs in
 * both.
 */
#include "app/sweep_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace rr {

namespace {

// `fmt` must take exactly one double, so callers convert nothing but must not pass %d or %s. A
// literal percent sign is written %%: "%.0f %%" with 42 gives "42 %". Results are cut at 63
// characters.
std::string Format(const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

// %g drops needless zeros: 60 reads "60" and 59.94 reads "59.94".
std::string Rate(float fps) {
  return Format("%g", fps);
}

// Covers both quotes as well, so the result fits in an attribute value as well as in text. Each
// character is looked at once, so the & of an added entity is not escaped again.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Red for a clock run out, through orange and green to blue for a clock barely touched.
std::string HeatColour(float share) {
  // Pairs of share and hue in degrees, with the shares rising; the loop below relies on that order
  // to find the first stop at or above the share.
  static const float stops[][2] = {
      {0.0f, 0.0f}, {0.15f, 30.0f}, {0.4f, 110.0f}, {0.6f, 165.0f}, {1.0f, 215.0f}};
  float s = std::clamp(share, 0.0f, 1.0f), hue = stops[4][1];
  for (int i = 0; i < 4; ++i)
    if (s <= stops[i + 1][0]) {
      // Linear between the two stops around the share: 0.25 lies between 0.15 and 0.4, so t = 0.1
      // / 0.25 = 0.4 and the hue is 30 + 0.4 * 80 = 62.
      float t = (s - stops[i][0]) / (stops[i + 1][0] - stops[i][0]);
      hue = stops[i][1] + t * (stops[i + 1][1] - stops[i][1]);
      break;
    }
  return "hsl(" + Format("%.0f", hue) + ",62%,62%)";
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The lower edges count as inside: 0.40 gives three stars, 0.39 two and 0.24 one. The legend in
// Html spells these limits out as text, so the two must change together.
int Stars(float share) {
  return share >= 0.40f ? 3 : share >= 0.25f ? 2 : 1;
}

}  // namespace

SweepReport::SweepReport(Setup setup, std::vector<SweepRide> rides)
    : setup_(std::move(setup)), rides_(std::move(rides)) {}

// Also true when there are no rides at all.
bool SweepReport::allCompleted() const {
  return completedCount() == static_cast<int>(rides_.size());
}

int SweepReport::completedCount() const {
  return static_cast<int>(std::count_if(rides_.begin(), rides_.end(),
                                        [](const SweepRide& r) { return r.completed(); }));
}

// The rate is compared exactly, so callers must pass the very float the ride was made with, as
// RunSweep does by filling both from one list. Of duplicates the first is found. The pointer leads
// into rides_ and lasts no longer than the report; null means there is no such ride.
const SweepRide* SweepReport::Find(int level, int bike, float frameRate) const {
  for (const SweepRide& r : rides_)
    if (r.level == level && r.bike == bike && r.frameRate == frameRate) return &r;
  return nullptr;
}

// For example "<18 % 4c" for a ride with 18 % of its clock left and 4 coins when the band starts
// at 25 %, or "X 7/12 rings" for one not completed. A share exactly on an edge of the band gets no
// mark. When the worker failed there is no ring count to show, so the cell says so instead.
std::string SweepReport::cellText(const SweepRide* r) const {
  if (!r) return "-";
  if (!r->completed()) {
    if (!r->error.empty()) return "X worker";
    return "X " + std::to_string(r->result.rings) + "/" + std::to_string(r->result.ringsTotal) +
           " rings";
  }
  float share = r->result.timeLeftShare();
  std::string mark = share > setup_.high ? ">" : share < setup_.low ? "<" : "";
  return mark + Format("%.0f %%", share * 100.0f) + " " + std::to_string(r->result.coins) + "c";
}

std::string SweepReport::Table(float frameRate) const {
  std::ostringstream os;
  int rides = 0, done = 0;
  for (const SweepRide& r : rides_)
    if (r.frameRate == frameRate) ++rides, done += r.completed() ? 1 : 0;
  os << "At " << Rate(frameRate) << " fps: " << rides << " rides, " << done
     << " completed. Each cell: the time left and the coins taken; > over "
     << Format("%.0f", setup_.high * 100) << " %, < under " << Format("%.0f", setup_.low * 100)
     << " %, X not completed (rings passed).\n\n| level | time |";
  for (int b : setup_.bikes) os << " " << b << " |";
  os << " slowest | fastest |\n|---|---|";
  for (size_t i = 0; i < setup_.bikes.size(); ++i) os << "---|";
  os << "---|---|\n";
  std::vector<std::string> outside;
  for (int level : setup_.levels) {
    // The time of the level comes from its rides, so it is known only after the loop over the
    // bikes. That is why the cells are gathered in a string first and the row is written
    // afterwards; with no time from any ride it reads "0 s".
    float allowed = 0.0f;
    const SweepRide *slow = nullptr, *fast = nullptr;
    std::vector<int> tight, loose;
    std::string cells;
    for (int b : setup_.bikes) {
      const SweepRide* r = Find(level, b, frameRate);
      cells.append(" ").append(cellText(r)).append(" |");
      if (!r) continue;
      if (r->result.timeAllowed > 0) allowed = r->result.timeAllowed;
      // A ride not completed counts as too tight and as the slowest of its level, whatever its
      // time. With several of them the last bike is named.
      if (!r->completed()) {
        tight.push_back(b);
        slow = r;
        continue;
      }
      float share = r->result.timeLeftShare();
      if (share < setup_.low) tight.push_back(b);
      if (share > setup_.high) loose.push_back(b);
      // A completed ride takes over only from a faster completed one, never from one not
      // completed. Times of 50 s, a failure and 70 s give the failure as slowest and 50 s as
      // fastest. On equal times the earlier bike stays.
      if (!slow || (slow->completed() && r->result.timeUsed > slow->result.timeUsed)) slow = r;
      if (!fast || r->result.timeUsed < fast->result.timeUsed) fast = r;
    }
    auto who = [](const SweepRide* r) {
      if (!r) return std::string("-");
      if (!r->completed()) return std::to_string(r->bike) + " (not completed)";
      return std::to_string(r->bike) + " (" + Format("%.1f s", r->result.timeUsed) + ")";
    };
    os << "| " << level << " | " << Format("%.0f s", allowed) << " |" << cells << " " << who(slow)
       << " | " << who(fast) << " |\n";
    auto list = [](const std::vector<int>& v) {
      std::string s;
      for (int b : v) s += (s.empty() ? "" : ", ") + std::to_string(b);
      return s;
    };
    // A level can be on both lists, since each bike is judged alone: "level 4: too tight on bike
    // 1, 3; too loose on bike 7".
    if (!tight.empty() || !loose.empty()) {
      std::string o = "level " + std::to_string(level) + ":";
      if (!tight.empty()) o += " too tight on bike " + list(tight);
      if (!tight.empty() && !loose.empty()) o += ";";
      if (!loose.empty()) o += " too loose on bike " + list(loose);
      outside.push_back(o);
    }
  }
  if (outside.empty()) {
    os << "\nEvery ride completed within the band.\n";
  } else {
    os << "\nOutside the band:\n";
    for (const std::string& o : outside) os << "  " << o << "\n";
  }
  return os.str();
}

std::string SweepReport::Html() const {
  std::ostringstream os;
  // Rounded for display only; the cells are judged by the exact limits.
  const std::string low = Format("%.0f", setup_.low * 100),
                    high = Format("%.0f", setup_.high * 100);
  // The styles are part of the page, so it needs no other file. The raw string ends at the first
  // closing parenthesis followed by a double quote, so the styles must not contain that pair.
  os << R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Ring Rider balance sweep</title>
<style>
body{font:14px/1.4 "DejaVu Sans",sans-serif;margin:24px;color:#1d2430;background:#f4f5f7}
h1{font-size:22px;margin:0 0 4px}h2{font-size:17px;margin:22px 0 8px}
.meta{color:#4b5563;margin:0 0 10px}
table{border-collapse:separate;border-spacing:2px;background:#fff;padding:6px;border-radius:8px;
box-shadow:0 1px 3px rgba(0,0,0,.15)}
th{font-weight:600;padding:3px 6px;text-align:center;white-space:nowrap}
th small,td small{display:block;font-weight:400;color:#374151;font-size:11px}
td{min-width:58px;padding:4px 3px;text-align:center;border-radius:4px;font-weight:700;
font-size:13px;border:2px solid transparent}
td.time{font-weight:400;background:#eef0f3}
td.out{border-color:#111;outline:1px dashed #111;outline-offset:-5px}
td.failed{background:#3b3f46;color:#fff}
td.failed small{color:#d1d5db}
td.who{font-weight:400;background:#eef0f3;text-align:left;white-space:nowrap}
tr.flag th.lv{background:#111;color:#fff;border-radius:4px}
tr.mean td,tr.mean th{font-weight:400;background:#e5e7eb}
.legend{display:flex;gap:14px;align-items:center;margin:10px 0;flex-wrap:wrap}
.swatch{display:inline-block;width:34px;height:14px;border-radius:3px;vertical-align:middle}
</style></head><body>
<h1>Balance sweep</h1>
)";
  os << "<p class=\"meta\">" << rides_.size() << " autopilot rides (" << setup_.levels.size()
     << " levels &times; " << setup_.bikes.size() << " bikes &times; " << setup_.frameRates.size()
     << " frame rate" << (setup_.frameRates.size() == 1 ? "" : "s") << ") on " << setup_.jobs
     << " worker" << (setup_.jobs == 1 ? "" : "s") << " in " << Format("%.1f", setup_.wallSeconds)
     << " s &middot; "
     << (allCompleted() ? "every ride completed"
                        : std::to_string(rides_.size() - completedCount()) + " not completed")
     << " &middot; band " << low << "&ndash;" << high << " % of the clock left</p>\n";
  os << "<div class=\"legend\"><span>time left:</span>";
  // The swatches take their colours from the same function as the cells, so the legend follows a
  // change of the stops.
  for (int p : {0, 15, 25, 40, 60, 80})
    os << "<span><span class=\"swatch\" style=\"background:" << HeatColour(p / 100.0f)
       << "\"></span> " << p << " %</span>";
  os << "<span><span class=\"swatch\" style=\"background:#3b3f46\"></span> not completed</span>"
        "<span>framed: outside the band &middot; black level: some bike outside it &middot; "
        "stars: 3 from 40 %, 2 from 25 %</span></div>\n";

  for (float fps : setup_.frameRates) {
    os << "<h2>" << Rate(fps) << " fps</h2>\n<table><thead><tr><th>Level</th><th>Time</th>";
    for (int b : setup_.bikes) {
      // Falls back to the number when the bike lies beyond the list of names.
      std::string name = b < static_cast<int>(setup_.bikeNames.size())
                             ? setup_.bikeNames[static_cast<size_t>(b)]
                             : "bike " + std::to_string(b);
      os << "<th>" << Escape(name) << "<small>bike " << b << "</small></th>";
    }
    os << "<th>Slowest</th><th>Fastest</th></tr></thead><tbody>\n";
    // Made anew for each frame rate, so the means do not mix rates. A bike's entry starts at zero
    // when it is first used.
    std::map<int, std::pair<float, int>> perBike;  // sum of shares, count
    for (int level : setup_.levels) {
      std::ostringstream cells;
      float allowed = 0.0f;
      bool flag = false;
      const SweepRide *slow = nullptr, *fast = nullptr;
      for (int b : setup_.bikes) {
        const SweepRide* r = Find(level, b, fps);
        if (!r) {
          cells << "<td>-</td>";
          continue;
        }
        if (r->result.timeAllowed > 0) allowed = r->result.timeAllowed;
        std::string name = b < static_cast<int>(setup_.bikeNames.size())
                               ? setup_.bikeNames[static_cast<size_t>(b)]
                               : "bike " + std::to_string(b);
        // The tooltip holds the worker's error if there is one, else the description of the ride.
        // Either can contain any characters, so it is escaped where it goes into the attribute.
        std::string title = "level " + std::to_string(level) + " on " + name + " at " + Rate(fps) +
                            " fps: " + (r->error.empty() ? DescribeRide(r->result) : r->error);
        // Leaving the loop pass here keeps the ride out of the sums for the mean and out of the
        // running for fastest, while it still flags the level.
        if (!r->completed()) {
          flag = true;
          slow = r;
          cells << "<td class=\"failed\" title=\"" << Escape(title) << "\">&#10005;<small>"
                << (r->error.empty() ? std::to_string(r->result.rings) + "/" +
                                           std::to_string(r->result.ringsTotal) + " rings"
                                     : std::string("worker"))
                << "</small></td>";
          continue;
        }
        float share = r->result.timeLeftShare();
        // Strict on both sides, as in cellText: a share equal to a limit is inside the band and
        // gets no frame. One such bike is enough to flag the level's row.
        bool out = share < setup_.low || share > setup_.high;
        flag = flag || out;
        perBike[b].first += share;
        perBike[b].second += 1;
        if (!slow || (slow->completed() && r->result.timeUsed > slow->result.timeUsed)) slow = r;
        if (!fast || r->result.timeUsed < fast->result.timeUsed) fast = r;
        cells << "<td class=\"" << (out ? "out" : "")
              << "\" style=\"background:" << HeatColour(share) << "\" title=\"" << Escape(title)
              << "\">" << Format("%.0f %%", share * 100) << "<small>"
              << Repeat("&#9733;", Stars(share)) << " " << r->result.coins << " c</small></td>";
      }
      // Returns markup, not plain text, so the name is escaped here and the caller writes the
      // result as it is. Null, as for the fastest when no bike completed the level, gives "-".
      auto who = [&](const SweepRide* r) {
        if (!r) return std::string("-");
        std::string name = r->bike < static_cast<int>(setup_.bikeNames.size())
                               ? setup_.bikeNames[static_cast<size_t>(r->bike)]
                               : "bike " + std::to_string(r->bike);
        return Escape(name) + "<small>" +
               (r->completed() ? Format("%.1f s", r->result.timeUsed) : "not completed") +
               "</small>";
      };
      os << "<tr" << (flag ? " class=\"flag\"" : "") << "><th class=\"lv\">" << level
         << "</th><td class=\"time\">" << Format("%.0f s", allowed) << "</td>" << cells.str()
         << "<td class=\"who\">" << who(slow) << "</td><td class=\"who\">" << who(fast)
         << "</td></tr>\n";
    }
    os << "<tr class=\"mean\"><th>mean</th><td></td>";
    for (int b : setup_.bikes) {
      // Only completed rides made an entry, so a bike without any shows "-" and there is no
      // division by zero. Shares of 0.30 and 0.50 sum to 0.80 over 2 rides and show 40 %.
      auto it = perBike.find(b);
      if (it == perBike.end() || it->second.second == 0)
        os << "<td>-</td>";
      else
        os << "<td>" << Format("%.0f %%", 100.0 * it->second.first / it->second.second) << "</td>";
    }
    os << "<td></td><td></td></tr>\n</tbody></table>\n";
  }
  os << "</body></html>\n";
  return os.str();
}

}  // namespace rr
