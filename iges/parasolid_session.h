#pragma once

namespace iges {

// A stream object handed to the modeller for application I/O (the stream_object of its open
// call-backs): counts are in bytes.
struct ApplioStream {
    virtual ~ApplioStream() = default;
    virtual bool Read(void* bytes, int count) = 0;
    virtual bool Write(const void* bytes, int count) = 0;
};

// Registers the frustrum and the application I/O and starts the modeller. Nothing is reported:
// later calls fail when the modeller did not start. The session is stopped with PK_SESSION_stop.
void StartParasolidSession();

} // namespace iges
