// lwsim deps: which items and channels each handler instance of a scene reads, as the host
// sees it (the services a module asked while its item was evaluated at one frame), as text
// or as a Graphviz graph, and every cycle of items that read each other.
#include "lwsim/cli/dependencies.h"
#include "lwsim/cli/item_selection.h"
#include "lwsim/cli/outcome.h"
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lwsim::cli {

namespace {

// Takes the stream as a parameter because it serves both --help, on stdout, and usageError, which
// is handed the function itself.
void printOptions(std::FILE *out) {
    std::fprintf(out,
                 "usage: lwsim deps SCENE [--dot] [-o OUT] [options]\n\n"
                 "Evaluates every item and channel that has handlers at one frame, each first in a\n"
                 "load of its own, and prints for each the items and channels its handlers read (by\n"
                 "name, once the item references of their expressions have resolved), then every\n"
                 "cycle: items that read each other round (\"A reads B reads A\"). What a handler\n"
                 "reads is what it asks the host's services for: item parameters (LW Item Info),\n"
                 "channel values (Channel Info) and envelope values (Animation Envelopes); an item\n"
                 "reading itself is left out. A cycle is a loop of those reads, or an item asked for\n"
                 "while it was being evaluated (the host's guard then gave its values before its\n"
                 "handlers ran).\n\n"
                 "options:\n"
                 "  --dot              a Graphviz graph (dot -Tsvg) instead of text: an arrow from each\n"
                 "                     reader to what it reads, cycles in red\n"
                 "  --frame F          the frame evaluated (default: 0)\n"
                 "  -o, --output FILE  where the text or graph goes (default: '-', standard output)\n"
                 "%s\n"
                 "Finding cycles is the command's job: they do not change its exit status.\n\n%s",
                 kSceneOptionsHelp, kExitStatusHelp);
}

// Depth first: a group's own channels come before those of its subgroups. The starting group is
// depth 0, so channels up to 64 levels below it are visited and deeper ones are silently passed
// over, which also bounds the recursion.
void forEachChannel(const ChannelGroup &group, const std::function<void(const Channel &)> &fn, int depth = 0) {
    if (depth > 64) return;  // groups nest only as deep as modules make them
    for (const auto &c : group.channels()) fn(*c);
    for (const auto &g : group.groups()) forEachChannel(*g, fn, depth + 1);
}

// Disabled attachments do not count, so an item or channel whose handlers are all switched off
// never becomes a reader and costs no load of its own.
bool anyEnabled(const std::vector<std::unique_ptr<HandlerAttachment>> &handlers) {
    for (const auto &h : handlers)
        if (h->enabled) return true;
    return false;
}

std::string serversOf(const std::vector<std::unique_ptr<HandlerAttachment>> &handlers) {
    std::string out;
    for (const auto &h : handlers)
        if (h->enabled) out += (out.empty() ? "" : ", ") + h->serverName();
    return out;
}

// Expects real newlines, which it writes as the two characters \n that Graphviz shows as a line
// break. A caller that passed a backslash and an n would get the backslash doubled and see both
// characters in the label.
std::string dotQuoted(const std::string &s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Writes what the recorder holds as text or as a graph. It keeps references to the scene and the
// recorder, so both must outlive it. Both formats walk the caller's list of readers and look each
// one up in the recorder, so the caller sets the order and a reader without recorded reads still
// appears.
struct Report {
    const Scene &scene;
    const DependencyRecorder &recorder;
    ItemNames names;

    std::string itemText(const Item *item) const { return item->name() + " [" + itemIdText(*item) + "]"; }

    // The channel without an owner has to be tested first: its reader carries a null item, which
    // the other two cases dereference.
    std::string readerText(const DependencyRecorder::Reader &r) const {
        if (r.channel && !r.channel->owner()) return "channel " + names.channel(r.channel) + " (" + serversOf(r.channel->handlers()) + ")";
        if (r.channel) return itemText(r.item) + " channel " + r.channel->name() + " (" + serversOf(r.channel->handlers()) + ")";
        return itemText(r.item) + " (" + serversOf(r.item->motionHandlers()) + ")";
    }

    static std::string codesText(const std::set<int> &codes) {
        std::string out;
        for (int c : codes) out += (out.empty() ? "" : ", ") + std::string(paramName(c));
        return out;
    }

    std::string text(const std::vector<DependencyRecorder::Reader> &readers) const {
        std::string out;
        for (const auto &r : readers) {
            out += readerText(r) + "\n";
            auto it = recorder.reads().find(r);
            // A reader may be missing from the map or be there with nothing in it; both print the
            // same line.
            if (it == recorder.reads().end() || (it->second.items.empty() && it->second.channels.empty())) {
                out += "  reads no other item\n";
                continue;
            }
            for (const auto &[item, codes] : it->second.items) out += "  reads " + itemText(item) + ": " + codesText(codes) + "\n";
            for (const Channel *c : it->second.channels) out += "  reads channel " + names.channel(c) + "\n";
        }
        out += recorder.cycles().empty() ? "no cycles\n" : "cycles:\n";
        for (const auto &c : recorder.cycles()) {
            std::string chain;
            for (size_t i = 0; i < c.chain.size(); ++i) chain += (i ? " reads " : "") + itemText(c.chain[i]);
            out += "  " + chain + "\n";
        }
        return out;
    }

    // Nodes go by ID, not by name, since two items of the same name would otherwise merge into one
    // node.
    static std::string nodeOf(const Item *item) { return "\"" + itemIdText(*item) + "\""; }
    // A motion channel that reads shares the node of its item; only a channel without an item is a
    // node by itself. The channel's name then goes into the arrow's label instead.
    std::string nodeOf(const DependencyRecorder::Reader &r) const {
        return r.item ? nodeOf(r.item) : dotQuoted("channel " + names.channel(r.channel));
    }

    // Collects the steps of the cycles first, then declares the nodes, draws an arrow for each
    // recorded read, and last adds the cycle steps that no arrow covered. Colouring an arrow needs
    // the complete set of steps, so that set has to be built before the arrows.
    std::string dot(const std::vector<DependencyRecorder::Reader> &readers) const {
        // The steps are iterated when the dashed arrows are written, so they are sorted by the
        // scene's order. Sorting by address would change the output from run to run.
        const auto stepOrder = [](const std::pair<const Item *, const Item *> &a, const std::pair<const Item *, const Item *> &b) {
            const ItemOrder before;
            return a.first != b.first ? before(a.first, b.first) : before(a.second, b.second);
        };
        std::set<std::pair<const Item *, const Item *>, decltype(stepOrder)> inCycle(stepOrder);
        // A chain A, B, A yields the steps A to B and B to A. Writing i + 1 < size, not i < size -
        // 1, keeps an empty chain from wrapping round.
        for (const auto &c : recorder.cycles())
            for (size_t i = 0; i + 1 < c.chain.size(); ++i) inCycle.insert({c.chain[i], c.chain[i + 1]});
        std::string out = "digraph " + dotQuoted(scene.name().empty() ? "scene" : scene.name()) +
                          " {\n  rankdir=LR;\n  node [shape=box, fontname=\"sans-serif\"];\n";
        // Sorted by address, which is harmless because the set is only asked whether it holds an
        // item; the output follows scene.allItems().
        std::set<const Item *> nodes;
        for (const auto &r : readers) {
            if (r.item) nodes.insert(r.item);
            if (!r.item) out += "  " + nodeOf(r) + " [label=" + dotQuoted(names.channel(r.channel)) + "];\n";
            auto it = recorder.reads().find(r);
            if (it == recorder.reads().end()) continue;
            for (const auto &entry : it->second.items) nodes.insert(entry.first);
            // A channel without an owner is not declared when it is merely read: Graphviz creates
            // its node when an arrow names it and uses that name as the label.
            for (const Channel *c : it->second.channels)
                if (c->owner()) nodes.insert(c->owner());
        }
        for (const auto &c : recorder.cycles()) nodes.insert(c.chain.begin(), c.chain.end());
        for (const Item *item : scene.allItems()) {
            if (!nodes.count(item)) continue;
            std::string label = item->name() + "\n" + itemIdText(*item);
            if (anyEnabled(item->motionHandlers())) label += "\n" + serversOf(item->motionHandlers());
            out += "  " + nodeOf(item) + " [label=" + dotQuoted(label) + "];\n";
        }
        // The steps already drawn in red, looked up but never iterated, so the address order does
        // not reach the output.
        std::set<std::pair<const Item *, const Item *>> drawn;
        for (const auto &r : readers) {
            auto it = recorder.reads().find(r);
            if (it == recorder.reads().end()) continue;
            // Tells apart the arrows of an item's channels, which all leave from the item's node:
            // a read by channel X is labelled "X: position", one by the motion handlers just
            // "position".
            const std::string via = r.channel ? r.channel->name() + ": " : "";
            auto edge = [&](const std::string &to, const Item *toItem, const std::string &label) {
                // Red needs an item at both ends. A read made by an item's channel counts as a
                // step of that item, as does a read of another item's channel.
                const bool red = r.item && toItem && inCycle.count({r.item, toItem});
                if (red) drawn.insert({r.item, toItem});
                out += "  " + nodeOf(r) + " -> " + to + " [label=" + dotQuoted(via + label) + (red ? ", color=red" : "") + "];\n";
            };
            for (const auto &[item, codes] : it->second.items) edge(nodeOf(item), item, codesText(codes));
            // An owned channel is drawn as an arrow to its owner labelled with the channel's name;
            // any other gets an arrow to its own node.
            for (const Channel *c : it->second.channels)
                edge(c->owner() ? nodeOf(c->owner()) : dotQuoted("channel " + names.channel(c)), c->owner(),
                     c->owner() ? c->name() : names.channel(c));
        }
        // A step of a cycle taken without a read of its own (through a parent, say).
        for (const auto &[from, to] : inCycle)
            if (!drawn.count({from, to})) out += "  " + nodeOf(from) + " -> " + nodeOf(to) + " [color=red, style=dashed];\n";
        // Repeats the cycles as // lines, which Graphviz skips, so they can be read without
        // drawing the graph.
        for (const auto &c : recorder.cycles()) {
            std::string chain;
            for (size_t i = 0; i < c.chain.size(); ++i) chain += (i ? " reads " : "") + itemText(c.chain[i]);
            out += "  // cycle: " + chain + "\n";
        }
        return out + "}\n";
    }
};

// Works in three stages: one load finds the readers, one load per reader records what it reads,
// and a last load gives the items and channels the report names. Pointers do not survive a load,
// so only keys and portable records pass from one stage to the next.
int depsMain(const std::vector<std::string> &args) {
    if (wantsHelp(args)) {
        printOptions(stdout);
        return kExitDone;
    }
    SceneOptions o;
    std::string output = "-", why, frameText;
    bool dot = false;
    // Ends at the first complaint, and the checks after the loop run only while `why` is empty, so
    // the user gets one message, about the earliest mistake.
    for (size_t i = 0; i < args.size() && why.empty(); ++i) {
        const std::string &a = args[i];
        bool ok = true;
        if (o.take(args, i, ok, why)) continue;
        if (a == "--dot") {
            dot = true;
        } else if (a == "-o" || a == "--output" || a == "--frame") {
            if (i + 1 >= args.size()) why = a + " needs a value";
            else (a == "--frame" ? frameText : output) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            // A lone "-" lands here too; it means standard output only as the value of -o.
            why = "unknown option " + a;
        } else if (o.scene.empty()) {
            o.scene = a;
        } else {
            why = "more than one scene given";
        }
    }
    double frame = 0;
    // An empty value counts as not given and leaves the frame at 0.
    if (why.empty() && !frameText.empty() && !parseNumberArg(frameText, frame)) why = "--frame: \"" + frameText + "\" is not a number";
    if (why.empty() && o.scene.empty()) why = "no scene given";
    if (!why.empty()) return usageError("deps", why, printOptions);

    // Which items and channels have handlers, as keys that hold across loads of the file.
    std::vector<std::pair<uint32_t, std::optional<DependencyRecorder::ChannelKey>>> readerKeys;
    {
        // Scoped so that this load is closed before the passes open theirs.
        auto first = o.open("deps");
        if (!first) return kExitBadInput;
        for (const Item *item : first->scene().allItems()) {
            const uint32_t id = fromItemId(item->id());
            if (anyEnabled(item->motionHandlers())) readerKeys.push_back({id, std::nullopt});
            for (int c = 0; c < kMotionChannels; ++c)
                if (anyEnabled(item->motionChannel(c).handlers())) readerKeys.push_back({id, channelKey(item->motionChannel(c))});
        }
        for (const ChannelGroup *group : first->scene().rootGroups())
            forEachChannel(*group, [&](const Channel &c) {
                // Channels owned by an item are dealt with in the loop above. The rest get owner
                // 0, which the passes below take as the sign that there is no item to look up.
                if (!c.owner() && anyEnabled(c.handlers())) readerKeys.push_back({0, channelKey(c)});
            });
    }

    // Each reader is evaluated first in a load of its own, one load at a time: a module may
    // answer a read of an item it has already evaluated at that time from its own memory,
    // which the host would not see. What the evaluations inside it read is recorded too.
    std::vector<DependencyRecorder::Portable> passes;
    std::set<std::string> shown;  // what the evaluations reported, each once
    bool evaluationFailed = false;
    for (const auto &[id, channelKeyOpt] : readerKeys) {
        auto s = o.open("deps", false);
        if (!s) return kExitBadInput;
        // Marks where the evaluation's own events begin; those of loading come before it and were
        // shown by the first load.
        const size_t loaded = s->log().events().size();
        DependencyRecorder pass;
        s->scene().setWatcher(&pass);
        s->setCurrentFrame(frame);
        const double t = s->scene().timeOf(frame);
        // Every entry with ID 0 was stored with a channel key, so the key dereferenced in the else
        // branch is always there.
        if (id && !channelKeyOpt) {
            if (const Item *item = s->scene().item(toItemId(id))) s->scene().motion(item, t);
        } else if (const Channel *c = channelOf(s->scene(), *channelKeyOpt)) {
            if (c->owner()) s->scene().motion(c->owner(), t);
            else s->scene().channelValue(c, t);
        }
        // The recorder is destroyed before the session, so the scene must let go of it first.
        s->scene().setWatcher(nullptr);
        // Turned into IDs and names while the items still exist; the session ends with this round
        // of the loop.
        passes.push_back(pass.portable());
        const auto &events = s->log().events();
        for (size_t i = loaded; i < events.size(); ++i) {
            const Event &e = events[i];
            // Only errors, warnings and unanswered events count. The same evaluation can run
            // inside several passes, so its text is printed once, though each occurrence marks the
            // run as failed.
            if (e.kind != EventKind::Error && e.kind != EventKind::Warning && !isUnanswered(e)) continue;
            evaluationFailed = true;
            if (shown.insert(formatEvent(e)).second) std::fprintf(stderr, "%s\n", formatEvent(e).c_str());
        }
    }

    // The report names the items and channels of one more load (its messages were shown by the first).
    auto session = o.open("deps", false);
    if (!session) return kExitBadInput;
    Scene &scene = session->scene();
    DependencyRecorder recorder;
    // Merges the passes over this load's items before the search below, because a cycle may be
    // made of reads that were recorded in different passes.
    for (const auto &p : passes) recorder.add(p, scene);
    if (!recorder.addCyclesOfReads(scene.timeOf(frame)))
        std::fprintf(stderr, "lwsim deps: the search for cycles stopped early; more may exist\n");
    // Keeps the order in which the keys were gathered: each item followed by its channels, then
    // the channels of the groups.
    std::vector<DependencyRecorder::Reader> readers;
    for (const auto &[id, key] : readerKeys)
        readers.push_back({id ? scene.item(toItemId(id)) : nullptr, key ? channelOf(scene, *key) : nullptr});

    const Report report{scene, recorder, ItemNames(scene)};
    if (!writeOutput(output, dot ? report.dot(readers) : report.text(readers), why)) {
        std::fprintf(stderr, "lwsim deps: %s\n", why.c_str());
        return kExitFailed;
    }
    // Logged only for a real file, and before finishSceneRun is given the session.
    if (output != "-") session->log().append(Event{EventKind::FileWritten, output, "", "", ""});
    const int status = finishSceneRun("deps", *session);
    // The passes had sessions and logs of their own, so finishSceneRun, which gets only the last
    // session, cannot know of their failures; the flag carries them over.
    return evaluationFailed ? kExitFailed : status;
}

// Its constructor adds the command to the table before main runs; nothing else refers to it.
const Registration kDeps{{"deps", "SCENE [--dot] [-o OUT] [options]",
                          "print what each handler of a scene reads, and every cycle of items that read each other",
                          depsMain}};

}  // namespace

}  // namespace lwsim::cli
