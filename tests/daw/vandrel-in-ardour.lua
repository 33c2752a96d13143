-- Runs inside ardour7-lua (headless Ardour, "None (Dummy)" backend).
--
--   ardour7-lua vandrel-in-ardour.lua record <session-folder>
--     records a few seconds of the backend's white noise on a stereo track, inserts Vandrel,
--     sets it to a known echo, renders the track with and without the plug-in, checks the
--     result and saves the session.
--   ardour7-lua vandrel-in-ardour.lua reload <session-folder>
--     loads that saved session in a fresh process and checks the rendering again: the
--     settings must come back from Ardour's copy of the plug-in state.
--
-- Any failed check raises a Lua error, which makes ardour7-lua exit with status 1.

local mode, folder = arg[1], arg[2]
assert((mode == "record" or mode == "reload") and folder, "usage: vandrel-in-ardour.lua record|reload <session-folder>")

local SESSION_NAME = "vandrel"
local SAMPLE_RATE = 48000
local RECORD_SECONDS = 3

-- The echo under test. Vandrel's VST3 parameters reach Ardour normalised to [0, 1].
local DELAY_MS = 250
local FEEDBACK = 0.5
local settings = {
    { "Mix", 1.0 },                                   -- wet only: nothing before the first echo
    { "Time unit", 2 / 6 },                           -- "ms", third of seven choices
    { "Time (ms)", math.sqrt(DELAY_MS / 5000) },      -- 0..5000 ms, skew 0.5
    { "Time glide", 0.0 },                            -- no glide from the default time
    { "Feedback", (FEEDBACK + 2) / 4 },               -- -2..2
    { "Polarity", 2 / 3 },                            -- "Right": only the right wet output inverted
}
local RIGHT_SIGN = -1

local function wait_until(what, seconds, predicate)
    for _ = 1, math.floor(seconds * 10) do
        if predicate() then return end
        sleep(0.1)
    end
    error("timed out waiting for " .. what)
end

-- Looked up by name: the list new_audio_track returns owns its tracks, and Lua may collect it.
local function noise_track()
    local route = Session:route_by_name("Noise")
    assert(not route:isnil(), "the session has no track \"Noise\"")
    return route:to_track()
end

-- Both inputs of the track connected to the backend's capture ports (Ardour auto-connects them
-- on a thread of its own).
local function fed_by_backend(track)
    local engine = Session:engine()
    local _, refs = engine:get_backend_ports("", ARDOUR.DataType("audio"), ARDOUR.PortFlags.IsOutput, C.StringVector())
    local fed = {}
    for capture in refs[4]:iter() do
        local _, connections = engine:get_connections(capture, C.StringVector())
        for destination in connections[2]:iter() do fed[destination] = true end
    end
    for c = 0, 1 do
        local name = track:input():nth(c):name()
        local found = false
        for destination in pairs(fed) do
            if destination:sub(-#name) == name then found = true end
        end
        if not found then return false end
    end
    return true
end

local function vandrel_on(track)
    for i = 0, 15 do
        local proc = track:nth_plugin(i)
        if proc:isnil() then break end
        if proc:name() == "Vandrel" then return proc end
    end
    error("Vandrel is not on track " .. track:name())
end

local function parameter_indices(proc)
    local plugin = proc:to_insert():plugin(0)
    local indices = {}
    for i = 0, plugin:parameter_count() - 1 do
        local id = plugin:nth_parameter(i, false)
        local _, descriptor = plugin:get_parameter_descriptor(id, ARDOUR.ParameterDescriptor())
        indices[descriptor[2].label] = i
    end
    return indices
end

-- Both channels of a region, as two Lua arrays (1-based).
local function read_region(region)
    local readable = region:to_audioregion():to_readable()
    local length, chunk = readable:readable_length(), 8192
    local memory = ARDOUR.DSP.DspShm(chunk)
    local channels = {}
    for c = 0, readable:n_channels() - 1 do
        local samples, position = {}, 0
        while position < length do
            local got = readable:read(memory:to_float(0), position, math.min(chunk, length - position), c)
            assert(got > 0, "short read from rendered region")
            local block = memory:to_float(0):array()
            for i = 1, got do samples[position + i] = block[i] end
            position = position + got
        end
        channels[c + 1] = samples
    end
    return channels
end

-- Least-squares gain of x delayed by lag in y: how much of that copy of the input is there.
local function gain_at(x, y, lag)
    local xy, xx = 0, 0
    for n = lag + 1, #y do
        local v = x[n - lag]
        xy = xy + v * y[n]
        xx = xx + v * v
    end
    return xx > 0 and xy / xx or 0
end

-- Renders the recorded region through the track with and without Vandrel (Ardour's offline
-- bounce: the host's own block loop, not real time) and compares with the echo the settings
-- imply: y[n] = sign * w[n - D], w[m] = x[m] + feedback * w[m - D].
local function check_rendering(track, proc)
    local region
    for r in track:playlist():region_list():iter() do region = r end
    assert(region, "the track has no recorded region")
    local first = region:position():samples()
    local last = first + region:length():samples()
    local dry = read_region(track:bounce_range(first, last, ARDOUR.InterThreadInfo(), proc, false, "dry"))
    local wet = read_region(track:bounce_range(first, last, ARDOUR.InterThreadInfo(), proc, true, "wet"))

    local D = math.floor(Session:nominal_sample_rate() * DELAY_MS / 1000 + 0.5)
    local length = #dry[1]
    assert(#dry == 2 and #wet == 2, "expected stereo renderings")
    assert(#wet[1] == length, "dry and wet renderings differ in length")
    assert(length >= 8 * D, string.format("only %d samples recorded", length))

    for c = 1, 2 do
        local x, y = dry[c], wet[c]
        local sign = c == 1 and 1 or RIGHT_SIGN

        local xx = 0
        for n = 1, length do xx = xx + x[n] * x[n] end
        local rms = math.sqrt(xx / length)
        assert(rms > 0.01, string.format("channel %d: the recorded input is silent (rms %g)", c, rms))

        local before = 0
        for n = 1, D do before = math.max(before, math.abs(y[n])) end

        local w, err, ref = {}, 0, 0
        for m = 1, length do
            w[m] = x[m] + (m > D and FEEDBACK * w[m - D] or 0)
            if m > D then
                local expected = sign * w[m - D]
                err = err + (y[m] - expected) ^ 2
                ref = ref + expected * expected
            end
        end
        local residual = math.sqrt(err / ref)

        print(string.format("channel %d: input rms %.4f; output peak before %d ms %.2e; "
            .. "gain of input at 0/%d/%d/%d ms: %.4f %.4f %.4f %.4f; residual vs model %.2e",
            c, rms, DELAY_MS, before, DELAY_MS, 2 * DELAY_MS, 3 * DELAY_MS,
            gain_at(x, y, 0), gain_at(x, y, D), gain_at(x, y, 2 * D), gain_at(x, y, 3 * D), residual))

        assert(before < 1e-6, string.format("channel %d: output before the first echo (peak %g): dry sound leaks at Mix 1", c, before))
        assert(residual < 1e-4, string.format("channel %d: output is not the %d ms echo with feedback %g (residual %g)", c, DELAY_MS, FEEDBACK, residual))
    end
end

-- Lua's handles on tracks, regions and the plug-in must be gone before the session is.
local function close()
    collectgarbage()
    close_session()
end

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "Ardour's dummy audio backend is missing")
backend:set_device_name("Uniform White Noise")

if mode == "record" then
    assert(create_session(folder, SESSION_NAME, SAMPLE_RATE), "could not create a session in " .. folder)

    Session:new_audio_track(2, 2, nil, 1, "Noise", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
    local track = noise_track()
    wait_until("the track's inputs to reach the backend's noise", 5, function() return fed_by_backend(track) end)

    track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
    Session:maybe_enable_record(false)
    Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
    wait_until("recording to start", 10, function() return Session:actively_recording() end)
    sleep(RECORD_SECONDS)
    Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
    wait_until("the take to land on the track", 10, function()
        return not Session:transport_rolling() and track:playlist():n_regions() == 1
    end)
    Session:disable_record(false, false)
    track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
    -- From here on the plug-in hears only the take, never live input.
    track:input():disconnect_all(nil)

    local proc = ARDOUR.LuaAPI.new_plugin(Session, "Vandrel", ARDOUR.PluginType.VST3, "")
    assert(not proc:isnil(), "Ardour does not list Vandrel among its VST3 plug-ins (was it scanned?)")
    assert(track:add_processor_by_index(proc, 0, nil, true) == 0, "Ardour could not insert Vandrel on the track")

    local indices = parameter_indices(proc)
    for _, s in ipairs(settings) do
        local index = indices[s[1]]
        assert(index, "Vandrel has no parameter named " .. s[1])
        assert(ARDOUR.LuaAPI.set_processor_param(proc, index, s[2]), "could not set " .. s[1])
    end
    sleep(0.5) -- a few engine cycles to deliver the changes

    check_rendering(track, proc)
    Session:save_state("", false, false, false, false, false)
    print("recorded, inserted, checked and saved")
else
    assert(load_session(folder, SESSION_NAME), "could not load the session in " .. folder)
    local track = noise_track()
    check_rendering(track, vandrel_on(track))
    print("reloaded and checked")
end

close()
