#include "scriptrunner/scriptsandbox.h"

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <string>
#include <vector>

namespace fw {

namespace {

using Clock = std::chrono::steady_clock;

// Far more than a class script needs, small enough that a runaway script fails at once.
constexpr std::size_t kMemoryLimit = 64u << 20;
constexpr long long kStepBudget = 10'000'000;
// Some instructions cost far more than others (comparing long strings, calling the library
// on them), so the script's own processor time is limited too. Well within the program's own
// limit, so that a script stopped here says where.
constexpr Clock::duration kTimeLimit = std::chrono::milliseconds(500);
// The limits are checked every this many VM instructions.
constexpr int kHookInterval = 100;
// More table elements than the memory cap can hold: a library loop this long would only
// spin over nothing, outside the step budget's reach.
constexpr lua_Integer kMaxElements = kMemoryLimit / 16;
// Bytes of text times bytes of search text that one plain search may compare.
constexpr double kMaxSearchCost = 1e8;

// Lua names positions in the source "script:LINE:".
constexpr char kChunkName[] = "=script";
constexpr char kChunkPrefix[] = "script:";

constexpr char kTooLong[] = "the script ran too long";
constexpr char kStopped[] = "the script was stopped";

// The runner runs one script on one thread: the process's time is the script's.
Clock::duration ProcessorTime() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                       std::chrono::nanoseconds(t.tv_nsec));
}

// Drops the leading "script:LINE: " of a Lua message (repeated when the error went through
// coroutines), setting line from it when it is not known yet.
void SplitPosition(std::string& message, int& line) {
    const std::size_t from = std::strlen(kChunkPrefix);
    while (message.compare(0, from, kChunkPrefix) == 0) {
        std::size_t end = from;
        while (end < message.size() && end - from < 9 && message[end] >= '0' && message[end] <= '9')
            ++end;
        if (end == from || message.compare(end, 2, ": ") != 0) return;
        if (line == 0) line = std::stoi(message.substr(from, end - from));
        message.erase(0, end + 2);
    }
}

}  // namespace

// What one run needs while Lua works; Lua's C functions reach it through the allocator's
// userdata. Lua raises errors with longjmp, so no function that Lua calls keeps a C++
// object with a destructor alive across a Lua call that can raise: the C++ parts run in the
// Call* methods, which catch every exception and leave their result in `reply`.
struct ScriptSandbox::RunState {
    enum Outcome { Done, Failed };

    RunState(Host& host, const std::vector<std::string>& methods) : host(host), methods(methods) {}

    Host& host;
    const std::vector<std::string>& methods;
    lua_State* main = nullptr;
    std::size_t allocated = 0;
    long long steps = 0;
    Clock::time_point started = Clock::now();
    Clock::duration startedOnProcessor = ProcessorTime();
    Clock::duration inHost{};
    // Once set, every instruction raises, so no pcall in the script can carry on past it.
    const char* stopReason = nullptr;
    std::string reply;
    int errorLine = 0;

    static RunState& Of(lua_State* L) {
        void* ud = nullptr;
        lua_getallocf(L, &ud);
        return *static_cast<RunState*>(ud);
    }

    void Stop(lua_State* L, const char* reason) {
        if (!stopReason) stopReason = reason;
        lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
        lua_sethook(main, Hook, LUA_MASKCOUNT, 1);
    }

    template <typename F>
    Outcome Guarded(F&& body) noexcept {
        struct Timer {
            Clock::duration& total;
            Clock::time_point start = Clock::now();
            ~Timer() { total += Clock::now() - start; }
        } timer{inHost};
        try {
            Reply answer = body();
            reply = std::move(answer.text);
            return answer.failed ? Failed : Done;
        } catch (const std::exception& e) {
            reply = e.what();
            return Failed;
        }
    }

    Outcome CallPrint(const char* text, std::size_t length) noexcept {
        return Guarded([&] { return host.Print(std::string_view(text, length)); });
    }

    Outcome CallInput(const char* prompt, std::size_t length) noexcept {
        return Guarded([&] { return host.Input(std::string_view(prompt, length)); });
    }

    // The arguments are the count strings from index first on.
    Outcome CallMethod(lua_State* L, std::size_t method, int first, int count) noexcept {
        return Guarded([&] {
            std::vector<std::string_view> arguments;
            for (int i = first; i < first + count; ++i) {
                std::size_t length = 0;
                const char* text = lua_tolstring(L, i, &length);  // a string already: no raise
                arguments.emplace_back(text, length);
            }
            return host.Call(method, arguments);
        });
    }

    // Hands a Call*'s outcome to Lua: the reply as the one result, or an error.
    static int Finish(lua_State* L, Outcome outcome, int results) {
        RunState& s = Of(L);
        if (outcome == Failed) {
            luaL_where(L, 1);
            lua_pushlstring(L, s.reply.data(), s.reply.size());
            lua_concat(L, 2);
            return lua_error(L);
        }
        if (results > 0) lua_pushlstring(L, s.reply.data(), s.reply.size());
        return results;
    }

    static void* Allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
        RunState& s = *static_cast<RunState*>(ud);
        const std::size_t old = ptr ? osize : 0;
        if (nsize == 0) {
            std::free(ptr);
            s.allocated -= old;
            return nullptr;
        }
        if (nsize > old && nsize - old > kMemoryLimit - s.allocated) return nullptr;
        void* grown = std::realloc(ptr, nsize);
        if (grown) s.allocated = s.allocated - old + nsize;
        return grown;
    }

    static void Hook(lua_State* L, lua_Debug*) {
        RunState& s = Of(L);
        s.steps += kHookInterval;
        // The wall's clock is cheap to read, the processor's is not: it is read only once the
        // wall's says the time may be up (a busy machine gives the script less than that).
        if (s.steps > kStepBudget || (Clock::now() - s.started - s.inHost > kTimeLimit &&
                                      ProcessorTime() - s.startedOnProcessor > kTimeLimit))
            s.Stop(L, kTooLong);
        if (s.stopReason) luaL_error(L, "%s", s.stopReason);
    }

    // Notes the script's line where an uncaught error arose and makes the error a string.
    static int MessageHandler(lua_State* L) {
        lua_Debug ar;
        for (int level = 1; lua_getstack(L, level, &ar); ++level) {
            if (lua_getinfo(L, "Sl", &ar) && ar.currentline > 0 &&
                std::strcmp(ar.source, kChunkName) == 0) {
                Of(L).errorLine = ar.currentline;
                break;
            }
        }
        if (lua_isstring(L, 1)) {
            lua_tostring(L, 1);
            lua_settop(L, 1);
        } else {
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
        return 1;
    }

    static int LuaPrint(lua_State* L) {
        const int n = lua_gettop(L);
        luaL_Buffer b;
        luaL_buffinit(L, &b);
        for (int i = 1; i <= n; ++i) {
            if (i > 1) luaL_addchar(&b, '\t');
            luaL_tolstring(L, i, nullptr);
            luaL_addvalue(&b);
        }
        luaL_pushresult(&b);
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        return Finish(L, Of(L).CallPrint(text, length), 0);
    }

    static int LuaInput(lua_State* L) {
        std::size_t length = 0;
        const char* prompt = lua_isnoneornil(L, 1) ? "" : luaL_tolstring(L, 1, &length);
        return Finish(L, Of(L).CallInput(prompt, length), 1);
    }

    static int LuaMethod(lua_State* L) {
        const int n = lua_gettop(L);
        luaL_checkstack(L, n, "too many arguments");
        for (int i = 1; i <= n; ++i) luaL_tolstring(L, i, nullptr);
        const auto method = std::size_t(lua_tointeger(L, lua_upvalueindex(1)));
        return Finish(L, Of(L).CallMethod(L, method, n + 1, n), 1);
    }

    // Calls the library function that a wrapper below stands in front of.
    static int CallWrapped(lua_State* L) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }

    // Only text, and in the script's own globals unless the call names an environment.
    static int Load(lua_State* L) {
        const bool withEnvironment = !lua_isnone(L, 4);
        lua_settop(L, 4);
        lua_pushliteral(L, "t");
        lua_replace(L, 3);
        if (!withEnvironment) lua_settop(L, 3);
        return CallWrapped(L);
    }

    // A finalizer would run where no step budget reaches, when the state is collected.
    static int SetMetatable(lua_State* L) {
        if (lua_type(L, 2) == LUA_TTABLE) {
            lua_pushliteral(L, "__gc");
            if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "finalizers are not allowed");
            lua_pop(L, 1);
        }
        return CallWrapped(L);
    }

    // Empty pieces would be copied the given number of times, up to 2^63.
    static int Rep(lua_State* L) {
        std::size_t length = 0;
        std::size_t separatorLength = 0;
        luaL_checklstring(L, 1, &length);
        const lua_Integer n = luaL_checkinteger(L, 2);
        luaL_optlstring(L, 3, "", &separatorLength);
        if (n <= 0 || length + separatorLength == 0) {
            lua_pushliteral(L, "");
            return 1;
        }
        return CallWrapped(L);
    }

    // Lua's matcher runs inside one C call where no limit reaches, and a pattern with a few
    // wildcards can take years: scripts get plain searches only, within a cost bound.
    static int PlainSearch(lua_State* L, bool plainAsked) {
        std::size_t length = 0;
        std::size_t patternLength = 0;
        luaL_checklstring(L, 1, &length);
        const char* pattern = luaL_checklstring(L, 2, &patternLength);
        for (std::size_t i = 0; !plainAsked && i < patternLength; ++i) {
            if (pattern[i] != '\0' && std::strchr("^$*+?.([%-", pattern[i]) != nullptr)
                return luaL_error(L, "patterns are not available: search for plain text");
        }
        if (double(length) * double(patternLength + 1) > kMaxSearchCost)
            return luaL_error(L, "text too long to search");
        return CallWrapped(L);
    }
    // find's fourth argument asks for a plain search of any text.
    static int Find(lua_State* L) { return PlainSearch(L, lua_toboolean(L, 4)); }
    static int Match(lua_State* L) { return PlainSearch(L, false); }

    static int Move(lua_State* L) {
        const lua_Integer from = luaL_checkinteger(L, 2);
        const lua_Integer to = luaL_checkinteger(L, 3);
        luaL_checkinteger(L, 4);
        if (to >= from && lua_Unsigned(to) - lua_Unsigned(from) >= lua_Unsigned(kMaxElements))
            return luaL_error(L, "too many elements to move");
        return CallWrapped(L);
    }

    // Insert and remove shift every element up to the length, which __len may make anything.
    static int ShiftElements(lua_State* L) {
        if (luaL_getmetafield(L, 1, "__len") != LUA_TNIL) {
            lua_pop(L, 1);
            if (luaL_len(L, 1) > kMaxElements) return luaL_error(L, "table too long");
        }
        return CallWrapped(L);
    }

    static void Wrap(lua_State* L, const char* library, const char* name, lua_CFunction wrapper) {
        if (library)
            lua_getglobal(L, library);
        else
            lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, wrapper, 1);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }

    static void Remove(lua_State* L, const char* library, const char* name) {
        if (library)
            lua_getglobal(L, library);
        else
            lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_pushnil(L);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }

    // Builds the sandbox; runs protected, as any allocation may fail.
    static int Prepare(lua_State* L) {
        static const luaL_Reg libraries[] = {
            {LUA_GNAME, luaopen_base},       {LUA_COLIBNAME, luaopen_coroutine},
            {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
            {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8},
        };
        for (const luaL_Reg& library : libraries) {
            luaL_requiref(L, library.name, library.func, 1);
            lua_pop(L, 1);
        }
        Remove(L, nullptr, "dofile");
        Remove(L, nullptr, "loadfile");
        Remove(L, "string", "dump");
        Wrap(L, nullptr, "load", Load);
        Wrap(L, nullptr, "setmetatable", SetMetatable);
        Wrap(L, "string", "rep", Rep);
        Wrap(L, "table", "move", Move);
        Wrap(L, "string", "find", Find);
        for (const char* name : {"match", "gmatch", "gsub"}) Wrap(L, "string", name, Match);
        Wrap(L, "table", "insert", ShiftElements);
        Wrap(L, "table", "remove", ShiftElements);
        lua_register(L, "print", LuaPrint);
        lua_register(L, "input", LuaInput);
        RunState& s = Of(L);
        for (std::size_t i = 0; i < s.methods.size(); ++i) {
            lua_pushinteger(L, lua_Integer(i));
            lua_pushcclosure(L, LuaMethod, 1);
            lua_setglobal(L, s.methods[i].c_str());
        }
        return 0;
    }
};

ScriptSandbox::Outcome ScriptSandbox::Run(std::string_view source,
                                          const std::vector<std::string>& methods, Host& host) {
    RunState state(host, methods);
    Outcome outcome{Outcome::RuntimeError, 0, "not enough memory"};
    lua_State* L = lua_newstate(RunState::Allocate, &state);
    if (!L) return outcome;
    state.main = L;
    lua_sethook(L, RunState::Hook, LUA_MASKCOUNT, kHookInterval);
    lua_pushcfunction(L, RunState::Prepare);
    outcome.kind = Outcome::Done;
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        outcome.kind = Outcome::RuntimeError;
    } else {
        lua_pushcfunction(L, RunState::MessageHandler);
        if (luaL_loadbufferx(L, source.data(), source.size(), kChunkName, "t") != LUA_OK)
            outcome.kind = Outcome::CompileError;
        else if (lua_pcall(L, 0, 0, 1) != LUA_OK)
            outcome.kind = Outcome::RuntimeError;
    }
    if (outcome.kind != Outcome::Done) {
        // Every error that reaches here is a string (the message handler sees to it).
        std::size_t length = 0;
        const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : "";
        outcome.message.assign(text, length);
        outcome.line = state.errorLine;
        SplitPosition(outcome.message, outcome.line);
        if (state.stopReason) outcome.message = state.stopReason;
    }
    state.Stop(L, kStopped);  // nothing the script left behind runs any more
    lua_close(L);
    return outcome;
}

}  // namespace fw
