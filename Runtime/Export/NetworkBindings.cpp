// Internal calls of web requests.
#include <map>
#include <string>

#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Network/WWW.h"

namespace
{
// The managed WWW's first field, after the object header, holds its native request.
WWW*& RequestField(MonoObject* self)
{
    return *reinterpret_cast<WWW**>(reinterpret_cast<char*>(self) + sizeof(void*) * 2);
}

void ReleaseRequest(void* request)
{
    static_cast<WWW*>(request)->Release();
}

// Name and value pairs; an odd last element is ignored, a later name replaces the earlier value.
std::map<std::string, std::string> HeaderMap(MonoArray* headers)
{
    std::map<std::string, std::string> map;
    int count = GetMonoArrayLengthOrZero(headers);
    MonoString** texts =
        count > 0 ? static_cast<MonoString**>(GetMonoArrayElements(headers, sizeof(MonoString*))) : nullptr;
    for (int i = 0; i + 1 < count; i += 2)
        map[MonoStringToStdString(texts[i])] = MonoStringToStdString(texts[i + 1]);
    return map;
}

void WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    int postLength = postData ? GetMonoArrayLength(postData) : -1;
    const unsigned char* postBytes =
        postLength > 0 ? static_cast<const unsigned char*>(GetMonoArrayElements(postData, 1)) : nullptr;
    WWW* request = CreateWWW(MonoStringToStdString(url), postBytes, postLength, HeaderMap(headers));
    request->Retain();
    RequestField(self) = request;
}

// From Dispose (cancel set) or from the finalizer, on the collector's thread: the release then waits for the
// main thread.
void WWW_DestroyWWW(MonoObject* self, MonoBoolean cancel)
{
    WWW* request = RequestField(self);
    if (!request)
        return;
    RequestField(self) = nullptr;
    if (cancel)
        request->Cancel();
    ReleaseNativeRecordOnMainThread(&ReleaseRequest, request);
}

MonoString* WWW_get_error(MonoObject* self)
{
    WWW* request = RequestField(self);
    if (!request)
        return MonoStringFromUTF8("WWW request was cancelled");
    const char* error = request->GetError();
    return error ? MonoStringFromUTF8(error) : nullptr;
}

MonoObject* WWW_get_texture(MonoObject* self)
{
    WWW* request = RequestField(self);
    if (!request)
        RaiseNullReferenceExceptionFormat("WWW class has already been disposed.");
    return GetManagedWrapper(request->GetTexture());
}

const InternalCallEntry kWWWEntries[] = {
    {"OxbelEngine.WWW::InitWWW", OXBEL_INTERNAL_CALL(WWW_InitWWW)},
    {"OxbelEngine.WWW::DestroyWWW", OXBEL_INTERNAL_CALL(WWW_DestroyWWW)},
    {"OxbelEngine.WWW::get_error", OXBEL_INTERNAL_CALL(WWW_get_error)},
    {"OxbelEngine.WWW::get_texture", OXBEL_INTERNAL_CALL(WWW_get_texture)},
};
} // namespace

extern const InternalCallClass kWWWInternalCalls = {"WWW", kWWWEntries, 4};
