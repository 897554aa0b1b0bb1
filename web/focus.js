// A view or dialog that opens holds the focus until it closes: everything that lies under it
// is inert (neither Tab nor a click nor a screen reader reaches it), Tab goes round within it,
// and on closing the focus goes back where it was.
const held = []; // the open layers, the top one last: { layer, back }

// Every child of the body but the one that holds the top layer is inert while a layer is open.
function settle() {
    const top = held.at(-1)?.layer ?? null;
    for (const element of document.body.children)
        element.inert = top !== null && !element.contains(top);
}

const tabStops = 'button, [href], input, select, textarea, [tabindex]:not([tabindex="-1"])';
const reachable = (layer) => [...layer.querySelectorAll(tabStops)]
    .filter((e) => !e.disabled && !e.inert && e.getClientRects().length > 0);

// Opens a layer over the page; call it before the focus moves into the layer.
export function hold(layer) {
    if (held.some((h) => h.layer === layer))
        return;
    held.push({ layer, back: document.activeElement });
    settle();
}

// Closes a layer; if it was the top one, the focus goes back where it was before it opened,
// or to `fallback` where that cannot take it any more.
export function release(layer, fallback = null) {
    const at = held.findIndex((h) => h.layer === layer);
    if (at < 0)
        return;
    const [{ back }] = held.splice(at, 1);
    settle();
    if (at !== held.length)
        return;
    const target = [back, fallback].find((e) => e && e.isConnected && e !== document.body
        && !e.closest('[inert]') && e.getClientRects().length > 0);
    target?.focus();
}

export const isHeld = () => held.length > 0;

// Tab and Shift+Tab go round the top layer's controls; a layer with none keeps the focus.
document.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' || held.length === 0)
        return;
    const { layer } = held.at(-1);
    const stops = reachable(layer);
    const at = stops.indexOf(document.activeElement);
    let next = null;
    if (stops.length === 0)
        next = layer.contains(document.activeElement) ? document.activeElement : layer;
    else if (at < 0)
        next = event.shiftKey ? stops.at(-1) : stops[0];
    else if (!event.shiftKey && at === stops.length - 1)
        next = stops[0];
    else if (event.shiftKey && at === 0)
        next = stops.at(-1);
    if (next) {
        event.preventDefault();
        next.focus();
    }
});
