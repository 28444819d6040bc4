#pragma once
// Hook stubs. A hook procedure is a plain function of three arguments with no room for an
// object; a stub is a few bytes of machine code bound to one method of one object, whose address
// serves as the hook procedure: a call through it reaches the bound method with the three values
// packed in a THookCall, and the Result the method leaves is what the call answers.
//
// Stubs live in blocks. A block is one code page, written once when the block is made and then
// switched to read-and-execute (never writable and executable at once), followed by data pages
// with each stub's binding and the free-list links. Stubs are handed out last-in first-out, a
// new block's highest stub first; a freed stub goes back to the free list; a block whose stubs
// are all free is given back to the system by ReleaseObjectInstanceBlocks, which runs at program
// end. x86-64 only. Main thread only: the pool has no lock.
#include <cstddef>
#include <cstdint>

struct THookCall
{
    std::uint32_t Code;
    std::uintptr_t WParam;
    std::intptr_t LParam;
    std::intptr_t Result; // 0 on entry
};

// A method bound to its object: Code is called with Data as the object.
struct THookMethod
{
    void (*Code)(void *object, THookCall &call);
    void *Data;
};

// Binds object->*Method(THookCall &): HookMethod<&TWinProcHook::HookMsgBoxProc>(this).
template <auto Method, typename T>
THookMethod HookMethod(T *object)
{
    return THookMethod{[](void *self, THookCall &call) { (static_cast<T *>(self)->*Method)(call); },
                       object};
}

// One stub's binding, kept in the data pages of its block.
struct TObjectInstance
{
    THookMethod Method;
    TObjectInstance *Next; // the free-list link while free
    const std::byte *Stub; // the stub's code
    bool InUse;
};
using PObjectInstance = TObjectInstance *;

#if defined(__CET__) && (__CET__ & 1)
inline constexpr int HookStubBytes = 17; // endbr64, lea rcx,[rip+d32], jmp [rip+d32]
#else
inline constexpr int HookStubBytes = 13; // lea rcx,[rip+d32], jmp [rip+d32]
#endif
inline constexpr int HookPageSize = 4096;
// The highest stub index of a block: as many stubs as one code page holds, at most 314.
inline constexpr int InstanceCount = (HookPageSize / HookStubBytes < 314 ? HookPageSize / HookStubBytes : 314) - 1;

struct TInstanceBlock
{
    TInstanceBlock *Next;
    const void *EntryPoint; // StdHookProc, where every stub of the block jumps
    std::byte *CodePage;
    std::size_t MappedBytes;
    TObjectInstance Instances[InstanceCount + 1];
};
using PInstanceBlock = TInstanceBlock *;

// A stub bound to method, to be passed where a hook procedure is asked for; null when no
// executable page could be had.
void *MakeHookInstance(THookMethod method);

// Gives a stub back to the pool; null, an address that is no stub of the pool and a stub that
// is already free are ignored. Unhook before freeing.
void FreeHookInstance(void *objectInstance);

// The entry of every stub: the stub adds its binding as a fourth argument.
extern "C" std::intptr_t StdHookProc(std::uint32_t code, std::uintptr_t wParam,
                                     std::intptr_t lParam, PObjectInstance instance);

// Dest - (Src + 5): the displacement of a 5-byte relative jump or call at Src to Dest.
std::int32_t CalcJmpOffset(const void *src, const void *dest);

// Removes from the free list every entry whose address lies in [blockStart, blockEnd].
void CleanupInstFreeList(const std::byte *blockStart, const std::byte *blockEnd);

// Counts the free-list entries from item on that are stubs of block.
int GetFreeInstBlockItemCount(PObjectInstance item, PInstanceBlock block);

// Gives back every block whose stubs are all free.
void ReleaseObjectInstanceBlocks();

// What the pool holds now.
int HookInstanceBlockCount();
int FreeHookInstanceCount();
// The index of a stub within its block; -1 when the address is no stub of the pool.
int HookInstanceIndex(const void *stub);
