// A handler instance attached to an item or a channel: the server's name, the record its
// activation filled and the instance its create returned. The attachment owns the instance
// and destroys it through the record; the module must stay loaded while attachments live.
#pragma once

#include "lwhost/handler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lwsim {

enum class HandlerClass { ItemMotion, Channel, Displacement };

const char *handlerClassName(HandlerClass c);  // "ItemMotionHandler", ...
bool handlerClassByName(const std::string &name, HandlerClass &out);

// The storage the host hands a server's activation: the class record and the instance and
// item function records it points at. Not copyable by value (the record points into itself).
struct HandlerRecords {
    HandlerRecords();
    HandlerRecords(const HandlerRecords &other);
    HandlerRecords &operator=(const HandlerRecords &) = delete;

    LWInstanceFuncs inst{};
    LWItemFuncs item{};
    LWRenderFuncs rend{};
    LWItemMotionHandler motion{};
    LWChannelHandler channel{};
    LWDisplacementHandler displacement{};
};

class HandlerAttachment {
public:
    HandlerAttachment(HandlerClass cls, std::string serverName, std::shared_ptr<HandlerRecords> records,
                      LWInstance instance);
    ~HandlerAttachment();
    HandlerAttachment(const HandlerAttachment &) = delete;
    HandlerAttachment &operator=(const HandlerAttachment &) = delete;

    // Creates a new instance for `context` through create and copies this one into it.
    std::unique_ptr<HandlerAttachment> clone(void *context, std::string &error) const;

    HandlerClass handlerClass() const { return class_; }
    const char *className() const { return handlerClassName(class_); }
    const std::string &serverName() const { return server_; }
    uint32_t serial() const { return serial_; }
    LWInstance instance() const { return instance_; }
    const HandlerRecords &records() const { return *records_; }

    LWError load(const LWLoadState *ls);
    LWError save(const LWSaveState *ss);
    const char *describe();
    const LWItemID *useItems();
    void changeID(const LWItemID *idList);
    unsigned int flags();
    void evaluateMotion(const LWItemMotionAccess *access);
    void evaluateChannel(const LWChannelAccess *access);
    LWError newTime(LWFrame frame, LWTime t);
    void evaluateDisplacement(LWDisplacementAccess *access);

    bool enabled = true;  // a disabled handler is kept and saved but not evaluated

private:
    HandlerClass class_;
    std::string server_;
    std::shared_ptr<HandlerRecords> records_;
    LWInstance instance_;
    uint32_t serial_;
};

}  // namespace lwsim
