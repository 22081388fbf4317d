// Share links: the script, compressed (deflate) and in base64url, in the
// page's URL fragment: #code=...
const PREFIX = 'code=';

function toBase64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function through(stream, bytes) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

export async function encodeShare(text) {
  const bytes = new TextEncoder().encode(text);
  return PREFIX + toBase64url(await through(new CompressionStream('deflate-raw'), bytes));
}

// The script of a fragment (without its #); throws when it holds none.
export async function decodeShare(fragment) {
  if (!fragment.startsWith(PREFIX)) throw new Error('not a share link');
  const bytes = await through(new DecompressionStream('deflate-raw'), fromBase64url(fragment.slice(PREFIX.length)));
  return new TextDecoder().decode(bytes);
}
