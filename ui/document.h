#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/event.h"

namespace tessaloom::ui {

class Runtime;

// One change to the page. The runtime emits them in an order the page can
// apply one by one.
//
// Wire form: edits_to_json() writes the batch as a JSON array of objects,
// one per edit, with "op" and the fields below (absent fields are not written):
//   {"op":"create","id":5,"tag":"div"}            new element, detached
//   {"op":"text","id":6,"text":"hi"}              new text node, detached
//   {"op":"set_attr","id":5,"name":"class","value":"a b"}
//   {"op":"remove_attr","id":5,"name":"disabled"}
//   {"op":"set_prop","id":7,"name":"value","value":"abc"}     input/textarea/select value
//   {"op":"set_prop","id":7,"name":"checked","value":true}    checkbox/radio
//   {"op":"set_text","id":6,"text":"new text"}    text node content
//   {"op":"set_html","id":8,"html":"..."}         a style element's sheet (only tag "style")
//   {"op":"insert","parent":0,"id":5,"before":9}  insertBefore; "before":null appends
//   {"op":"move","parent":0,"id":5,"before":null} same DOM call, for a node already placed
//   {"op":"remove","id":5}                        detach; the ids of its whole subtree are freed
//   {"op":"listen","id":5,"event":"click","prevent_default":false,"stop_propagation":true}
//   {"op":"unlisten","id":5,"event":"click"}
//   {"op":"focus","id":7}
// Id 0 is the mount container. A listener calls preventDefault() and
// stopPropagation() itself when its flags say so, then sends one page event
// (see event.h) with its node's id; a "listen" for an event already listened
// to on that node replaces its flags.
struct Edit {
    enum class Op {
        Create,
        Text,
        SetAttr,
        RemoveAttr,
        SetProp,
        SetText,
        SetHtml,
        Insert,
        Move,
        Remove,
        Listen,
        Unlisten,
        Focus
    };
    Op op = Op::Create;
    NodeId id = 0;
    NodeId parent = 0;
    NodeId before = 0;    // 0: append
    std::string name{};   // tag, attribute, property or event type
    std::string value{};  // attribute value, text, sheet, value property
    bool flag = false;    // checked property
    bool prevent_default = false;
    bool stop_propagation = false;
};

std::string edits_to_json(std::span<const Edit> edits);
const char* op_name(Edit::Op op);

// Where the runtime renders to.
class Document {
public:
    virtual ~Document() = default;
    // Applies one batch of edits (one render pass).
    virtual void apply(std::span<const Edit> edits) = 0;
    // Called by the Runtime it is given to: page events go to
    // rt.dispatch_event(...) from now on.
    virtual void attach(Runtime& rt) { (void)rt; }
};

}  // namespace tessaloom::ui
