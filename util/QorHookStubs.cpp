/*
 * Builds a pool of small machine-code stubs at run time, each carrying the address of its own
 * binding, so that a plain function pointer can reach a method of an object. Taking a stub pops
 * the free list, mapping a new block first when the list is empty. A call then runs through the
 * stub into StdHookProc, which finds the bound method in the binding it is passed. Freeing finds
 * the binding from the stub's address and pushes it back. The block list and the free list are the
 * only shared state, and the free list's links lie inside the mapped blocks, so a block's entries
 * must leave the list before it is unmapped.
 */
#include "util/QorHookStubs.h"

#include <cstring>
#include <exception>

#include <sys/mman.h>

static_assert(sizeof(void *) == 8, "the hook stubs are x86-64 code");
#if !defined(__x86_64__)
#error "the hook stubs are x86-64 code"
#endif

namespace {

PInstanceBlock InstBlockList = nullptr;
PObjectInstance InstFreeList = nullptr;

// Rounds up to whole pages: 4096 stays 4096, 4097 becomes 8192.
std::size_t roundUpToPage(std::size_t bytes)
{
    return (bytes + HookPageSize - 1) / HookPageSize * HookPageSize;
}

// Copies bytewise because the displacement fields inside a stub are not aligned.
void put32(std::byte *at, std::int32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

// One stub: [endbr64] lea rcx, [rip -> its binding]; jmp qword ptr [rip -> block's entry point].
// Under the System V convention the hook's three arguments stay in rdi, rsi and rdx, the binding
// arrives in rcx as the fourth, and StdHookProc returns straight to the hook's caller.
void writeStub(std::byte *at, const TObjectInstance *binding, const void *entrySlot)
{
    if constexpr (HookStubBytes == 17) {
        const unsigned char endbr64[] = {0xF3, 0x0F, 0x1E, 0xFA};
        std::memcpy(at, endbr64, sizeof endbr64);
        at += sizeof endbr64;
    }
    const unsigned char lea[] = {0x48, 0x8D, 0x0D};
    std::memcpy(at, lea, sizeof lea);
    // The processor counts from the end of the instruction, while CalcJmpOffset assumes 5 bytes,
    // hence the 2 more. For stub 0 without endbr64 the binding lies 4128 bytes on: 4128 - 5 - 2 =
    // 4121, which is 4128 - 7.
    put32(at + 3, CalcJmpOffset(at, binding) - 2); // a 7-byte instruction
    at += 7;
    // The jump goes through a pointer in the block because StdHookProc may lie further from the
    // mapping than a 32-bit displacement reaches.
    const unsigned char jmp[] = {0xFF, 0x25};
    std::memcpy(at, jmp, sizeof jmp);
    put32(at + 2, CalcJmpOffset(at, entrySlot) - 1); // a 6-byte instruction
}

PInstanceBlock makeBlock()
{
    // Code and data share one mapping, which keeps each stub within 32-bit reach of its binding
    // and lets one munmap release both.
    const std::size_t bytes = HookPageSize + roundUpToPage(sizeof(TInstanceBlock));
    void *mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *code = static_cast<std::byte *>(mapped);
    auto *block = reinterpret_cast<PInstanceBlock>(code + HookPageSize);
    block->Next = InstBlockList;
    block->EntryPoint = reinterpret_cast<const void *>(&StdHookProc);
    block->CodePage = code;
    block->MappedBytes = bytes;
    for (int i = 0; i <= InstanceCount; ++i) {
        TObjectInstance &instance = block->Instances[i];
        instance.Method = THookMethod{nullptr, nullptr};
        instance.Stub = code + i * HookStubBytes;
        instance.InUse = false;
        writeStub(code + i * HookStubBytes, &instance, &block->EntryPoint);
        instance.Next = InstFreeList;
        InstFreeList = &instance;
    }
    // On failure the free list must forget this block. Instances[0] was pushed first, so its Next
    // still holds the head from before the loop. The block list is untouched until the protection
    // change succeeds.
    if (mprotect(code, HookPageSize, PROT_READ | PROT_EXEC) != 0) {
        InstFreeList = block->Instances[0].Next;
        munmap(mapped, bytes);
        return nullptr;
    }
    InstBlockList = block;
    return block;
}

// Accepts only the exact start of a stub: with 13-byte stubs, offset 26 gives index 2 and offset
// 27 gives null.
PObjectInstance instanceOfStub(const void *stub)
{
    const auto *address = static_cast<const std::byte *>(stub);
    for (PInstanceBlock block = InstBlockList; block; block = block->Next) {
        const std::ptrdiff_t offset = address - block->CodePage;
        if (offset >= 0 && offset < (InstanceCount + 1) * HookStubBytes && offset % HookStubBytes == 0)
            return &block->Instances[offset / HookStubBytes];
    }
    return nullptr;
}

bool isInstanceOf(PObjectInstance item, PInstanceBlock block)
{
    return item >= &block->Instances[0] && item <= &block->Instances[InstanceCount];
}

// The program's end gives back the blocks that are all free.
struct PoolRelease
{
    ~PoolRelease() { ReleaseObjectInstanceBlocks(); }
} poolRelease;

} // namespace

void *MakeHookInstance(THookMethod method)
{
    // A successful makeBlock leaves the free list filled, so the pop below cannot meet null.
    if (!InstFreeList && !makeBlock())
        return nullptr;
    PObjectInstance instance = InstFreeList;
    InstFreeList = instance->Next;
    instance->Next = nullptr;
    instance->Method = method;
    instance->InUse = true;
    return const_cast<std::byte *>(instance->Stub);
}

void FreeHookInstance(void *objectInstance)
{
    if (!objectInstance)
        return;
    PObjectInstance instance = instanceOfStub(objectInstance);
    // Pushing a binding that is already free would make the list loop back on itself, and walks
    // over it would not end.
    if (!instance || !instance->InUse)
        return;
    instance->InUse = false;
    instance->Method = THookMethod{nullptr, nullptr};
    instance->Next = InstFreeList;
    InstFreeList = instance;
}

// A stub that is free while its block is still mapped answers 0 without calling anything. A method
// that throws also gives 0, even if it had already set Result.
extern "C" std::intptr_t StdHookProc(std::uint32_t code, std::uintptr_t wParam,
                                     std::intptr_t lParam, PObjectInstance instance)
{
    THookCall call{code, wParam, lParam, 0};
    if (instance && instance->InUse && instance->Method.Code) {
        try {
            instance->Method.Code(instance->Method.Data, call);
        } catch (...) {
            // An error must not unwind into the caller of a hook procedure.
            return 0;
        }
    }
    return call.Result;
}

std::int32_t CalcJmpOffset(const void *src, const void *dest)
{
    const auto from = reinterpret_cast<std::intptr_t>(src);
    const auto to = reinterpret_cast<std::intptr_t>(dest);
    return std::int32_t(to - (from + 5));
}

void CleanupInstFreeList(const std::byte *blockStart, const std::byte *blockEnd)
{
    // Holds the address of the link rather than the entry, so the head is removed like any other.
    // After a removal it stays put, since the entry that moved up must be tested too.
    PObjectInstance *link = &InstFreeList;
    while (*link) {
        const auto *address = reinterpret_cast<const std::byte *>(*link);
        if (address >= blockStart && address <= blockEnd)
            *link = (*link)->Next;
        else
            link = &(*link)->Next;
    }
}

int GetFreeInstBlockItemCount(PObjectInstance item, PInstanceBlock block)
{
    int count = 0;
    for (; item; item = item->Next)
        count += isInstanceOf(item, block) ? 1 : 0;
    return count;
}

// A block with even one stub in use stays mapped, because its address may still be called.
void ReleaseObjectInstanceBlocks()
{
    PInstanceBlock previous = nullptr;
    PInstanceBlock block = InstBlockList;
    while (block) {
        // Read now, since munmap takes the block's own Next with it.
        PInstanceBlock next = block->Next;
        // InstanceCount is the highest index, so a full block counts one more.
        if (GetFreeInstBlockItemCount(InstFreeList, block) == InstanceCount + 1) {
            const auto *start = reinterpret_cast<const std::byte *>(&block->Instances[0]);
            // The range includes its end, hence the - 1.
            CleanupInstFreeList(start, start + sizeof(block->Instances) - 1);
            (previous ? previous->Next : InstBlockList) = next;
            munmap(block->CodePage, block->MappedBytes);
        } else {
            previous = block;
        }
        block = next;
    }
}

int HookInstanceBlockCount()
{
    int count = 0;
    for (PInstanceBlock block = InstBlockList; block; block = block->Next)
        ++count;
    return count;
}

int FreeHookInstanceCount()
{
    int count = 0;
    for (PObjectInstance item = InstFreeList; item; item = item->Next)
        ++count;
    return count;
}

int HookInstanceIndex(const void *stub)
{
    PObjectInstance instance = instanceOfStub(stub);
    if (!instance)
        return -1;
    for (PInstanceBlock block = InstBlockList; block; block = block->Next) {
        if (isInstanceOf(instance, block))
            return int(instance - &block->Instances[0]);
    }
    return -1;
}
