/*
 * Renders an ordering exercise whose rows come from a signal holding item ids. Two more signals,
 * shared by all rows through RowState, hold the tapped row and the dragged row. A tap on one row
 * and then another swaps their two positions, while dropping a dragged row on another moves it
 * there through viz::reorder_items. The check button grades the current order against
 * correct_order through use_answer, and feedback_slot shows the result together with the block's
 * explanation.
 */
#include "blocks/drag_order.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "blocks/answer_checks.h"
#include "blocks/answerable.h"
#include "blocks/viz/reorder.h"

namespace tessaloom::blocks {

namespace {

constexpr const char* kContainer =
    "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;";
constexpr const char* kPrompt = "font-weight:600;margin-bottom:0.5rem;";
constexpr const char* kHint = "color:#6c757d;font-size:13px;margin-bottom:0.75rem;";
constexpr const char* kRows = "display:flex;flex-direction:column;gap:0.4rem;";
constexpr const char* kCheckButton =
    "margin-top:0.75rem;padding:0.5rem 1rem;background:#0d6efd;color:white;border:none;border-radius:4px;"
    "cursor:pointer;";
constexpr const char* kRowNumber = "color:#6c757d;font-variant-numeric:tabular-nums;width:1.5em;";
constexpr const char* kSelectedBackground = "#fff3bf";
constexpr const char* kRowBackground = "#f8f9fa";

using Position = std::optional<std::size_t>;

// The rows start with the items in reverse, so the list never opens in its
// given order.
std::vector<std::string> initial_order(const std::vector<DragItem>& items) {
    // Example: items a, b, c give rows c, b, a. With zero or one item the reversed list equals the
    // given one.
    std::vector<std::string> order;
    for (auto it = items.rbegin(); it != items.rend(); ++it) order.push_back(it->id);
    return order;
}

// Linear search by id: an id matching no item shows empty text, and with duplicate ids the first
// item's text is used.
std::string item_text(const std::vector<DragItem>& items, const std::string& id) {
    for (const auto& item : items)
        if (item.id == id) return item.text;
    return {};
}

// Positions outside the order are ignored, so a swap with a stale position changes nothing.
void swap_order_items(std::vector<std::string>& order, std::size_t a, std::size_t b) {
    if (a < order.size() && b < order.size()) std::swap(order[a], order[b]);
}

// Copied by value into every row's handlers; the tap logic depends on those copies sharing one
// order and one selection, since one row's tap reads the selection made by another.
struct RowState {
    Signal<std::vector<std::string>> order;
    Signal<Position> selected;
    Signal<Position> dragged;
    bool answerable = true;  // false: the rows neither move nor take taps
};

Node drag_item_row(const RowState& s, std::size_t p, const std::string& d, const std::vector<DragItem>& items,
                   Position selected, Position dragged) {
    // Records the source position only while answerable, so a drag on a locked block leaves
    // nothing for a drop to move.
    auto on_drag_start = [s, p] {
        if (s.answerable) s.dragged.set(p);
    };
    // Empty, but registered with kPreventDefault: under HTML drag and drop a row accepts a drop
    // only when its dragover default is prevented.
    auto on_drag_over = [] {};
    // Moves the dragged row to this row's position, then clears the drag. A drop with no recorded
    // start only clears.
    auto on_drop_item = [s, p] {
        if (auto from = s.dragged.peek()) s.order.set(viz::reorder_items(s.order.peek(), *from, p));
        s.dragged.set(std::nullopt);
    };
    // Also clears when the drop lands outside every row, so no row keeps the lx-dragging class.
    auto on_drag_end = [s] { s.dragged.set(std::nullopt); };
    // The first tap selects, a second tap on the same row deselects, and a tap on another row
    // swaps the two and clears the selection. Example: with rows a, b, c, tapping 0 then 2 gives
    // c, b, a.
    auto on_item_tap = [s, p] {
        if (!s.answerable) return;
        const Position first = s.selected.peek();
        if (!first) {
            s.selected.set(p);
        } else if (*first == p) {
            s.selected.set(std::nullopt);
        } else {
            s.order.with_mut([&](std::vector<std::string>& o) { swap_order_items(o, *first, p); });
            s.selected.set(std::nullopt);
        }
    };
    // Keyed by item id so that each row element follows its item when the order changes; the shown
    // number is p + 1, the current position.
    return el(
        "button",
        {key(d),
         cls(std::string("lx-draggable ") + (dragged == p ? "lx-dragging" : "")),
         style(std::string("padding:0.65rem;background:") + (selected == p ? kSelectedBackground : kRowBackground) +
               ";border:1px solid #dee2e6;border-radius:4px;cursor:pointer;text-align:left;display:flex;"
               "align-items:center;gap:0.5rem;"),
         bool_attr("draggable", true),
         bool_attr("disabled", !s.answerable),
         ui::on_drag_start(on_drag_start),
         ui::on_drag_over(on_drag_over, kPreventDefault),
         ui::on_drop(on_drop_item, kPreventDefault),
         ui::on_drag_end(on_drag_end),
         on_click(on_item_tap)},
        {
            el("span", {style(kRowNumber)}, {std::to_string(p + 1) + "."}),
            text(item_text(items, d)),
        });
}

}  // namespace

Node DragOrderRender(const DragOrderRenderProps& p) {
    auto answer = use_answer(p.on_answer, p.answerable);
    const DragOrderBlock& b = p.block;
    // The order is seeded from the items when the signal is created; the two positions start
    // empty.
    RowState s{use_signal_with([&] { return initial_order(b.items); }),
               use_signal(Position()),
               use_signal(Position()),
               p.answerable};

    const auto& order = s.order();
    const Position selected = s.selected();
    const Position dragged = s.dragged();
    std::vector<Node> rows;
    for (std::size_t i = 0; i < order.size(); ++i)
        rows.push_back(drag_item_row(s, i, order[i], b.items, selected, dragged));

    // Reads the order with peek when clicked, so grading uses the rows as they stand at that
    // moment and not as they were when this render ran.
    auto check_order = [answer, order_sig = s.order, correct = b.correct_order] {
        answer.grade(order_right(order_sig.peek(), correct));
    };
    return el("div",
              {cls(answer_container_class("block drag-order lx-block", answer.state())), style(kContainer)},
              {
                  el("p", {style(kPrompt)}, {b.prompt}),
                  el("p", {style(kHint)}, {"Nhấn 2 mục để đổi vị trí, hoặc kéo thả để sắp xếp lại."}),
                  el("div", {style(kRows)}, std::move(rows)),
                  el("button",
                     {style(kCheckButton), bool_attr("disabled", !p.answerable), on_click(check_order)},
                     {"Kiểm tra thứ tự"}),
                  feedback_slot(answer, p.rule, b.explanation.value_or("")),
              });
}

}  // namespace tessaloom::blocks
