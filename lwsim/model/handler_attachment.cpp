/*
 * Carries the host's calls to the functions a plug-in left in its records, passing the instance
 * the attachment owns. A function pointer that is null is skipped, and a caller expecting a result
 * gets null or 0. An attachment made by clone has an instance of its own but shares the records
 * with its source, so they last until the last holder is gone.
 */
#include "lwsim/model/handler_attachment.h"

#include "lwhost/module.h"

namespace lwsim {

namespace {

struct ClassName {
    HandlerClass cls;
    const char *name;
};
constexpr ClassName kClassNames[] = {
    {HandlerClass::ItemMotion, LWITEMMOTION_HCLASS},
    {HandlerClass::Channel, LWCHANNEL_HCLASS},
    {HandlerClass::Displacement, LWDISPLACEMENT_HCLASS},
};

uint32_t gNextSerial = 1;  // the host is single-threaded

// The class records refer to inst, item and rend by address. A memberwise copy still holds the
// source's addresses, so the copy constructor has to run this as well, or the copy would go on
// using the source's records.
void pointIntoSelf(HandlerRecords &r) {
    r.motion.inst = r.channel.inst = r.displacement.inst = &r.inst;
    r.motion.item = r.channel.item = r.displacement.item = &r.item;
    r.displacement.rend = &r.rend;
}

}  // namespace

const char *handlerClassName(HandlerClass c) {
    for (const auto &row : kClassNames)
        if (row.cls == c) return row.name;
    return "?";
}

// Leaves out untouched when no name matches, so only the returned flag tells.
bool handlerClassByName(const std::string &name, HandlerClass &out) {
    for (const auto &row : kClassNames)
        if (name == row.name) {
            out = row.cls;
            return true;
        }
    return false;
}

HandlerRecords::HandlerRecords() { pointIntoSelf(*this); }

HandlerRecords::HandlerRecords(const HandlerRecords &o)
    : inst(o.inst), item(o.item), rend(o.rend), motion(o.motion), channel(o.channel), displacement(o.displacement) {
    pointIntoSelf(*this);
}

HandlerAttachment::HandlerAttachment(HandlerClass cls, std::string serverName, std::shared_ptr<HandlerRecords> records,
                                     LWInstance instance)
    : class_(cls), server_(std::move(serverName)), records_(std::move(records)), instance_(instance),
      serial_(gNextSerial++) {}

HandlerAttachment::~HandlerAttachment() {
    if (instance_ && records_->inst.destroy) records_->inst.destroy(instance_);
}

std::unique_ptr<HandlerAttachment> HandlerAttachment::clone(void *context, std::string &error) const {
    const LWInstanceFuncs &f = records_->inst;
    if (!f.create) {
        error = server_ + ": the handler has no create function";
        return nullptr;
    }
    // Create may fail without setting err, so it starts as null and the general text below stands
    // in for it.
    LWError err = nullptr;
    LWInstance copy = f.create(f.priv, context, &err);
    if (!copy) {
        error = server_ + ": " + (err ? err : "the handler could not create an instance");
        return nullptr;
    }
    auto out = std::make_unique<HandlerAttachment>(class_, server_, records_, copy);
    if (f.copy) {
        // The new instance is the first argument and the source the second; a returned string
        // means failure.
        if (LWError e = f.copy(copy, instance_)) {
            error = server_ + ": " + e;
            return nullptr;  // out's destructor destroys the new instance
        }
    }
    // The flag belongs to the attachment and not to the instance, so the handler's copy function
    // cannot carry it over.
    out->enabled = enabled;
    return out;
}

// A null LWError means success, so a handler without a load function counts as loaded.
LWError HandlerAttachment::load(const LWLoadState *ls) {
    return records_->inst.load ? records_->inst.load(instance_, ls) : nullptr;
}

LWError HandlerAttachment::save(const LWSaveState *ss) {
    return records_->inst.save ? records_->inst.save(instance_, ss) : nullptr;
}

const char *HandlerAttachment::describe() {
    return records_->inst.descln ? records_->inst.descln(instance_) : nullptr;
}

const LWItemID *HandlerAttachment::useItems() {
    return records_->item.useItems ? records_->item.useItems(instance_) : nullptr;
}

void HandlerAttachment::changeID(const LWItemID *idList) {
    if (records_->item.changeID) records_->item.changeID(instance_, idList);
}

unsigned int HandlerAttachment::flags() {
    switch (class_) {
    case HandlerClass::ItemMotion: return records_->motion.flags ? records_->motion.flags(instance_) : 0;
    case HandlerClass::Channel: return records_->channel.flags ? records_->channel.flags(instance_) : 0;
    default: return records_->displacement.flags ? records_->displacement.flags(instance_) : 0;
    }
}

// The records have a slot for each handler class, so the class is checked as well as the pointer:
// a call meant for another class does nothing.
void HandlerAttachment::evaluateMotion(const LWItemMotionAccess *access) {
    if (class_ == HandlerClass::ItemMotion && records_->motion.evaluate) records_->motion.evaluate(instance_, access);
}

void HandlerAttachment::evaluateChannel(const LWChannelAccess *access) {
    if (class_ == HandlerClass::Channel && records_->channel.evaluate) records_->channel.evaluate(instance_, access);
}

LWError HandlerAttachment::newTime(LWFrame frame, LWTime t) {
    // The time function is found in the render record, not in the displacement record; other
    // classes report success without a call.
    if (class_ != HandlerClass::Displacement || !records_->rend.newTime) return nullptr;
    return records_->rend.newTime(instance_, frame, t);
}

void HandlerAttachment::evaluateDisplacement(LWDisplacementAccess *access) {
    if (class_ == HandlerClass::Displacement && records_->displacement.evaluate)
        records_->displacement.evaluate(instance_, access);
}

}  // namespace lwsim
