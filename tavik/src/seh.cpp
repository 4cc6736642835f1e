// Hardware faults as C++ exceptions. The compiler has no translator of
// structured exceptions, so a vectored handler turns a fault of a translating
// thread into a call, made from the faulting instruction, to a function that
// throws TavikException(7, ...). Every module is compiled with unwind tables
// that cover faulting instructions, so the throw unwinds from there as if the
// instruction had called it.
#include <tavik/jexception.h>
#include "startup.h"
#include <cwchar>

namespace {

struct alignas(16) FaultState {
  EXCEPTION_RECORD record;
  CONTEXT context;
};

DWORD tlsSlot = TLS_OUT_OF_INDEXES; // holds the FaultState of each translating thread
PVOID handler;
wchar_t systemFolder[MAX_PATH];      // "c:\windows\", lower case
size_t systemFolderLength;

// Faults of the program's own code. Debugger events, guard pages, handle
// checks and the exception system's own errors are not faults to translate,
// and a stack overflow leaves no stack to unwind on.
bool IsTranslatedFault(DWORD code) {
  switch (code) {
  case EXCEPTION_ACCESS_VIOLATION:
  case EXCEPTION_DATATYPE_MISALIGNMENT:
  case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
  case EXCEPTION_FLT_DENORMAL_OPERAND:
  case EXCEPTION_FLT_DIVIDE_BY_ZERO:
  case EXCEPTION_FLT_INEXACT_RESULT:
  case EXCEPTION_FLT_INVALID_OPERATION:
  case EXCEPTION_FLT_OVERFLOW:
  case EXCEPTION_FLT_STACK_CHECK:
  case EXCEPTION_FLT_UNDERFLOW:
  case EXCEPTION_INT_DIVIDE_BY_ZERO:
  case EXCEPTION_INT_OVERFLOW:
  case EXCEPTION_PRIV_INSTRUCTION:
  case EXCEPTION_ILLEGAL_INSTRUCTION:
  case EXCEPTION_IN_PAGE_ERROR:
  case STATUS_FLOAT_MULTIPLE_FAULTS: // SSE arithmetic reports these
  case STATUS_FLOAT_MULTIPLE_TRAPS:
    return true;
  default:
    return false;
  }
}

HMODULE ModuleAt(void const *address) {
  HMODULE module = nullptr;
  if (!address) return nullptr; // the query would answer with the program itself
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<wchar_t const *>(address), &module))
    return nullptr;
  return module;
}

// The system's own libraries catch their faults themselves (probing a pointer
// is a fault they expect); a vectored handler sees those first and must leave them.
bool InSystemModule(HMODULE module) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH || systemFolderLength == 0) return false;
  CharLowerBuffW(path, n);
  return std::wcsncmp(path, systemFolder, systemFolderLength) == 0;
}

// An instruction fetch from an address outside every module: a call through a
// bad pointer, whose return address is still on top of the stack.
bool IsBadCall(EXCEPTION_RECORD const *record) {
  return record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2 &&
         record->ExceptionInformation[1] == reinterpret_cast<ULONG_PTR>(record->ExceptionAddress);
}

void const *ReturnAddressOf(CONTEXT const *ctx) {
#ifdef _WIN64
  return *reinterpret_cast<void *const *>(ctx->Rsp);
#else
  return *reinterpret_cast<void *const *>(ctx->Esp);
#endif
}

FaultState *TranslatingThreadState() {
  if (tlsSlot == TLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<FaultState *>(TlsGetValue(tlsSlot));
}

} // namespace

// Runs on the faulting thread in place of the faulting instruction.
extern "C" __attribute__((noinline, used)) void TavikThrowFault() {
  FaultState *state = TranslatingThreadState();
  EXCEPTION_RECORD record = state->record;
  CONTEXT context = state->context;
  EXCEPTION_POINTERS pointers = {&record, &context};
  throw TavikException(7, &pointers);
}

#ifdef _WIN64
// The faulting code's stack may be at any 8-byte boundary (a leaf function
// keeps no frame), so this entry realigns before calling the thrower; its
// unwind data restores the stack through the frame pointer.
extern "C" void TavikFaultEntry();
asm(R"(
    .text
    .p2align 4
    .def TavikFaultEntry; .scl 2; .type 32; .endef
    .seh_proc TavikFaultEntry
TavikFaultEntry:
    pushq %rbp
    .seh_pushreg %rbp
    movq %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue
    andq $-16, %rsp
    subq $32, %rsp
    call TavikThrowFault
    int3
    .seh_endproc
)");
#endif

namespace {

// A floating-point fault leaves its flags set; the x87 unit would fault again
// at the next instruction, before the throw gets anywhere. Its register stack
// is emptied too, as at any call: the code that catches expects it so.
void ClearFloatingPointState(CONTEXT *ctx) {
#ifdef _WIN64
  ctx->FltSave.StatusWord &= ~0xB8FFu;
  ctx->FltSave.TagWord = 0; // abridged tags: 0 is empty
  ctx->FltSave.MxCsr &= ~0x3Fu;
  ctx->MxCsr &= ~0x3Fu;
#else
  ctx->FloatSave.StatusWord &= ~0xB8FFu;
  ctx->FloatSave.TagWord = 0xFFFF;
#endif
}

// The faulting instruction "calls" the thrower. An x87 fault is noticed at the
// unit's next instruction, which need not lie in the same handler region; the
// exception address names the instruction that failed, so that one calls.
void RedirectToThrower(CONTEXT *ctx, void const *faultingInstruction, bool badCall) {
  ClearFloatingPointState(ctx);
  auto caller = reinterpret_cast<ULONG_PTR>(faultingInstruction) + 1;
#ifdef _WIN64
  if (!badCall) {
    ctx->Rsp -= 8;
    *reinterpret_cast<DWORD64 *>(ctx->Rsp) = caller;
  }
  ctx->Rip = reinterpret_cast<DWORD64>(&TavikFaultEntry);
#else
  if (!badCall) {
    ctx->Esp -= 4;
    *reinterpret_cast<DWORD *>(ctx->Esp) = caller;
  }
  ctx->Eip = reinterpret_cast<DWORD>(&TavikThrowFault);
#endif
}

LONG CALLBACK TranslateFault(EXCEPTION_POINTERS *pointers) {
  FaultState *state = TranslatingThreadState();
  if (!state) return EXCEPTION_CONTINUE_SEARCH;
  EXCEPTION_RECORD const *record = pointers->ExceptionRecord;
  if (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) return EXCEPTION_CONTINUE_SEARCH;
  if (!IsTranslatedFault(record->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  // A bad call is judged by its caller, whose return address tops the stack;
  // the target itself may be 0, which the module query takes for the program.
  bool badCall = IsBadCall(record);
  HMODULE module = ModuleAt(badCall ? ReturnAddressOf(pointers->ContextRecord) : record->ExceptionAddress);
  if (!module || InSystemModule(module)) return EXCEPTION_CONTINUE_SEARCH;

  state->record = *record;
  state->record.ExceptionRecord = nullptr;
  state->context = *pointers->ContextRecord;
  RedirectToThrower(pointers->ContextRecord, record->ExceptionAddress, badCall);
  return EXCEPTION_CONTINUE_EXECUTION;
}

void RememberSystemFolder() {
  UINT n = GetSystemWindowsDirectoryW(systemFolder, MAX_PATH - 1);
  if (n == 0 || n >= MAX_PATH - 1) return;
  if (systemFolder[n - 1] != L'\\') systemFolder[n++] = L'\\';
  systemFolder[n] = 0;
  CharLowerBuffW(systemFolder, n);
  systemFolderLength = n;
}

} // namespace

// Called while the library loads (under the loader lock), then by any thread
// that wants its faults translated too.
void TavikException::installSEH() {
  if (tlsSlot == TLS_OUT_OF_INDEXES) {
    tlsSlot = TlsAlloc();
    if (tlsSlot == TLS_OUT_OF_INDEXES) return;
    RememberSystemFolder();
    handler = AddVectoredExceptionHandler(1, TranslateFault);
  }
  if (!TlsGetValue(tlsSlot)) TlsSetValue(tlsSlot, new FaultState());
}

// The handler lives in this library: it must go before the library does.
void RemoveSEH() {
  if (handler) RemoveVectoredExceptionHandler(handler);
  handler = nullptr;
}
